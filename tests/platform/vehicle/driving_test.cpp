/*
 * Runs whole vehicles on simple box ground and checks how they behave: standing, driving,
 * steering, braking, reversing, jumping and crossing a trigger. Most tests use the fixture's
 * engine and its shared input; tests that compare separate runs build a fresh engine for each, so
 * nothing carries over. The usual order is ground, vehicle, engine start, a short run to settle on
 * the springs, then pedals and more simulated time. Expectations are bounds and not exact values,
 * since the results come out of a physics simulation.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "vehicle_test_support.h"

namespace offroad::test {
namespace {

using Driving = VehicleFixture;

TEST_F(Driving, StandsAtRideHeightWithoutJitterAndFallsAsleep) {
  ground();
  VehicleController& car = vehicle();
  run(1.5f);
  EXPECT_EQ(car.grounded_wheel_count(), 4);
  // Taken after the springs have settled, so the later comparison measures drift at rest and not
  // the first drop.
  Vec3 settled = position(car);
  EXPECT_NEAR(settled.y, 0, 0.05f);  // springs preloaded for the vehicle's weight
  run(2);
  EXPECT_LT(glm::length(position(car) - settled), 0.002f);
  EXPECT_TRUE(car.rigidbody()->is_sleeping());
  EXPECT_NEAR(car.transform().up().y, 1, 1e-3f);
}

TEST_F(Driving, EngineDoesNothingUntilItRuns) {
  ground();
  VehicleController& car = vehicle();
  run(0.5f);
  input->set_gas(1);
  run(2);
  EXPECT_FALSE(car.engine_running);
  EXPECT_LT(std::abs(car.forward_speed_kmh), 0.5f);
  // Automatic start on throttle, as the engine-start button arms it.
  car.auto_start_on_throttle = true;
  // The gas is still fully down from before, so arming the automatic start is enough and no new
  // pedal press is needed.
  run(2);
  EXPECT_TRUE(car.engine_running);
  EXPECT_GT(car.forward_speed_kmh, 20);
}

TEST_F(Driving, AcceleratesStraightUnderThrottleAndStopsUnderBrake) {
  ground();
  VehicleController& car = vehicle();
  car.start_engine();
  run(0.5f);
  input->set_gas(1);
  run(4);
  EXPECT_GT(car.forward_speed_kmh, 50);
  EXPECT_GT(position(car).z, 20);
  EXPECT_LT(std::abs(position(car).x), 0.5f);  // no steering: goes straight
  EXPECT_GT(car.gear(), 1);                    // the automatic shifted up
  // The speed when braking begins sets the distance allowed below, v² / (2 · 0.6 · 9.81). From 50
  // km/h, or 13.9 m/s, that is about 16.4 m.
  float speed = car.forward_speed();
  input->set_gas(0);
  input->set_brake(1);
  float z0 = position(car).z;
  int frames = 0;
  // The frame cap ends the loop if the brakes do not work; the stricter limit of 300 after it then
  // reports the failure.
  while (car.forward_speed_kmh > 0.5f && frames < 600) {
    engine.run_frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 300);
  // At most about what a 1 g stop needs, with room for the brakes' build-up.
  EXPECT_LT(position(car).z - z0, speed * speed / (2 * 0.6f * 9.81f));
  // Holding the brake at a standstill engages reverse, so it is let go before checking that the
  // car stays put.
  input->set_brake(0);
  run(1);
  EXPECT_LT(std::abs(car.forward_speed_kmh), 1);
}

TEST_F(Driving, PositiveSteeringTurnsRightNegativeLeft) {
  for (float steer : {1.f, -1.f}) {
    SCOPED_TRACE(steer);
    // Each direction gets its own engine, so the left turn does not start from where the right
    // turn ended.
    Engine fresh;
    register_physics_components(fresh.registry());
    register_vehicle_components(fresh.registry());
    install_vehicle_services(fresh);
    GameObject& g = fresh.create_object("Ground");
    // The box is 1 thick, so a centre at -0.5 puts its top at height 0.
    g.transform().set_position({0, -0.5f, 0});
    g.add_component<BoxCollider>()->size = {2000, 1, 2000};
    GameObject& o = fresh.create_object("Car");
    o.transform().set_position({0, 0.02f, 0});
    auto* car = o.add_component<VehicleController>();
    car->start_engine();
    auto* in = MobileInputProvider::find(fresh);
    in->set_gas(0.5f);
    // The car gains speed in a straight line first, because turning the wheels of a standing car
    // would not move it sideways.
    fresh.run_frames(90);
    in->set_steer(steer);
    fresh.run_frames(120);
    Vec3 p = o.transform().position();
    // Multiplying by the steering sign lets one bound serve both directions: at -1, an x of -5
    // becomes 5 and passes.
    EXPECT_GT(p.x * steer, 2);                          // drifted to that side
    EXPECT_GT(o.transform().forward().x * steer, 0.3f);  // and faces that way
    // The steered wheels show it.
    bool steered = false;
    for (const auto& w : car->wheels())
      if (w->is_front()) {
        steered = true;
        EXPECT_GT(w->steer_angle() * steer, 3);
        // The axle turns with the steering (the spin about it does not move it).
        Vec3 axle = glm::inverse(o.transform().rotation()) * w->transform().right();
        // Turning right swings the right end of the axle backward, so its z in the car's own space
        // goes negative; turning left makes it positive. Three degrees give about -0.052 after the
        // sign is applied.
        EXPECT_LT(axle.z * steer, -0.05f);
      }
    // Without this flag the loop would pass unnoticed if no wheel counted as a front one.
    EXPECT_TRUE(steered);
  }
}

TEST_F(Driving, HandbrakeHoldsOnAFifteenDegreeSlopeAndTheSlopeIsReal) {
  // A ramp rising toward +z; the vehicle faces up it.
  GameObject& ramp = engine.create_object("Ramp");
  ramp.transform().set_rotation(quat_angle_axis(-15, vec3::right));
  ramp.add_component<BoxCollider>()->size = {60, 1, 200};
  const Quat tilt = quat_angle_axis(-15, vec3::right);
  // The ramp's surface is 0.5 from its centre along the tilted up direction, so 0.52 starts the
  // vehicles just clear of it.
  const Vec3 on_slope = tilt * Vec3(0, 0.52f, 0);
  VehicleController& held = vehicle(on_slope + Vec3(-10, 0, 0), tilt, "Held");
  VehicleController& free = vehicle(on_slope + Vec3(10, 0, 0), tilt, "Free");
  held.input.handbrake = 1;
  // Automatic input is off for both vehicles, so the handbrake written directly on this one is the
  // difference between them.
  held.automatic_input = false;
  free.automatic_input = false;
  run(1);
  Vec3 start_held = position(held), start_free = position(free);
  run(4);
  EXPECT_LT(glm::length(position(held) - start_held), 0.02f);
  // The free vehicle is the control: it proves the slope is steep enough to move a car that is not
  // held.
  EXPECT_LT(position(free).z, start_free.z - 3);  // rolled back down
}

TEST_F(Driving, MudAcceleratesClearlyLessThanFirmGround) {
  auto top_speed = [](float forward, float side) {
    Engine e;
    register_physics_components(e.registry());
    register_vehicle_components(e.registry());
    install_vehicle_services(e);
    GameObject& g = e.create_object("Ground");
    g.transform().set_position({0, -0.5f, 0});
    g.add_component<BoxCollider>()->size = {2000, 1, 2000};
    GameObject& o = e.create_object("Car");
    o.transform().set_position({0, 0.02f, 0});
    auto* car = o.add_component<VehicleController>();
    car->start_engine();
    e.run_frames(30);
    // The ground is the same box in both runs; mud is modelled by lowering the friction on the
    // wheels.
    for (const auto& w : car->wheels()) {
      w->forward_friction = forward;
      w->side_friction = side;
    }
    MobileInputProvider::find(e)->set_gas(1);
    e.run_frames(120);
    // This is the speed after 120 frames of full gas, not a peak.
    return car->forward_speed_kmh;
  };
  float firm = top_speed(4, 4);
  float mud = top_speed(0.12f, 1);
  EXPECT_GT(firm, 25);
  // If firm ground gave 40 km/h, mud would have to stay below 14.
  EXPECT_LT(mud, firm * 0.35f);
  EXPECT_GT(mud, 0.5f);  // still creeps forward
}

TEST_F(Driving, MorePowerAcceleratesHarder) {
  ground();
  VehicleController& weak = vehicle({-10, 0.02f, 0}, quat_identity, "Weak");
  VehicleController& strong = vehicle({10, 0.02f, 0}, quat_identity, "Strong");
  weak.motor.max_power = 60;
  strong.motor.max_power = 240;
  weak.start_engine();
  strong.start_engine();
  // One pedal drives both cars, so the fourfold difference in power is what separates them.
  input->set_gas(1);
  run(5);
  EXPECT_GT(strong.forward_speed_kmh, weak.forward_speed_kmh * 1.3f);
}

TEST_F(Driving, HoldingBrakeAtAStandstillReverses) {
  ground();
  VehicleController& car = vehicle();
  car.start_engine();
  run(0.5f);
  input->set_brake(1);
  run(3);
  // The brake pedal alone selected reverse; the test sets no gear.
  EXPECT_EQ(car.gear(), -1);
  EXPECT_LT(car.forward_speed_kmh, -5);
  EXPECT_LT(position(car).z, -2);
  // Throttle again: brakes first, then forward.
  input->set_brake(0);
  input->set_gas(1);
  run(3);
  EXPECT_GT(car.gear(), 0);
  EXPECT_GT(car.forward_speed_kmh, 5);
}

TEST_F(Driving, ALevelJumpLandsOnItsWheelsAndARolledVehicleRightsItself) {
  ground();
  // Off a ramp at speed: it flies, lands and keeps going upright.
  GameObject& ramp = engine.create_object("Ramp");
  ramp.transform().set_position({0, 0.6f, 40});
  ramp.transform().set_rotation(quat_angle_axis(-14, vec3::right));
  ramp.add_component<BoxCollider>()->size = {8, 1, 10};
  VehicleController& car = vehicle();
  car.start_engine();
  run(0.3f);
  input->set_gas(1);
  bool flew = false;
  for (int i = 0; i < 480; ++i) {
    engine.run_frames(1);
    // Once set, the flag stays set. The bound on z ties the flight to the upper part of the ramp,
    // which ends near z 45, so a moment without contact at the start does not count.
    flew = flew || (car.grounded_wheel_count() == 0 && position(car).z > 42);
  }
  EXPECT_TRUE(flew);
  EXPECT_GT(position(car).z, 80);
  EXPECT_GT(car.transform().up().y, 0.9f);
  EXPECT_EQ(car.grounded_wheel_count(), 4);

  // On its roof: after the delay it is put back on its wheels.
  input->set_gas(0);
  // Set down 20 units to the side, out of the first car's path, and turned half way round its
  // length so that the roof faces down.
  VehicleController& rolled = vehicle({20, 1.5f, 0}, quat_angle_axis(180, vec3::forward), "Rolled");
  run(1);
  // Still upside down here, which shows that the righting waits and is not immediate.
  EXPECT_LT(rolled.transform().up().y, -0.5f);
  run(3);
  EXPECT_GT(rolled.transform().up().y, 0.95f);
  EXPECT_EQ(rolled.grounded_wheel_count(), 4);
}

TEST_F(Driving, AFastVehicleCannotSkipAThinCheckpoint) {
  struct Gate : Component {
    int enters = 0, exits = 0;
    void on_trigger_enter(Collider&) override { ++enters; }
    void on_trigger_exit(Collider&) override { ++exits; }
  };
  ground();
  GameObject& gate = engine.create_object("CheckPoint");
  gate.transform().set_position({0, 1.5f, 60});
  auto* box = gate.add_component<BoxCollider>();
  box->size = {12, 3, 0.1f};
  box->is_trigger = true;
  auto* counter = gate.add_component<Gate>();
  VehicleController& car = vehicle();
  car.start_engine();
  run(0.5f);
  // 150 km/h is 41.7 m/s. At 60 steps a second that is about 0.69 m a step, nearly seven times the
  // gate's thickness, so a check of positions alone could miss it.
  car.rigidbody()->set_velocity({0, 0, 150 / 3.6f});
  input->set_gas(1);
  run(2.5f);
  EXPECT_GT(position(car).z, 80);
  // Exactly one enter and one exit: the crossing must be neither missed nor counted again for
  // other parts of the vehicle.
  EXPECT_EQ(counter->enters, 1);
  EXPECT_EQ(counter->exits, 1);
}

}  // namespace
}  // namespace offroad::test
