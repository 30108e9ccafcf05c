#include <cmath>

#include <gtest/gtest.h>

#include "vehicle_test_support.h"

namespace offroad::test {
namespace {

using Inputs = VehicleFixture;

TEST_F(Inputs, SteeringComesFromTheWheelOrTheArrowButtons) {
  input->steering_wheel_max_angle = 200;
  input->steering_wheel_angle = -50;
  input->SteerButtons.Value = 1;
  input->SteeringHandle = true;
  EXPECT_FLOAT_EQ(input->steer(), -0.25f);
  input->SteeringHandle = false;
  EXPECT_FLOAT_EQ(input->steer(), 1);
  input->SteerButtons.Value = 0;
  EXPECT_FLOAT_EQ(input->steer(), 0);
  // Keyboard steering adds to the on-screen source, clamped.
  input->set_steer(-0.5f);
  input->SteerButtons.Value = -1;
  EXPECT_FLOAT_EQ(input->steer(), -1);
  // A wheel that cannot turn, and nonsense values, steer nothing.
  input->set_steer(std::nanf(""));
  input->SteeringHandle = true;
  input->steering_wheel_max_angle = 0;
  EXPECT_FLOAT_EQ(input->steer(), 0);
  input->set_gas(3);
  EXPECT_FLOAT_EQ(input->gas(), 1);
}

TEST_F(Inputs, AutomaticInputOffLeavesTheInputsToCodeUntilSwitchedBack) {
  // As the boost button does: full throttle for a while, the player's controls ignored.
  ground();
  VehicleController& car = vehicle();
  car.start_engine();
  run(0.5f);
  car.automatic_input = false;
  car.input.throttle = 1;
  run(1);
  EXPECT_GT(car.forward_speed_kmh, 10);
  car.forward_speed_kmh = 100;  // what the boost button reports; the next step corrects it
  engine.run_frames(2);
  EXPECT_LT(car.forward_speed_kmh, 60);
  car.automatic_input = true;  // the player's released gas pedal takes over again
  run(0.1f);
  EXPECT_FLOAT_EQ(car.input.throttle, 0);
}

TEST_F(Inputs, AnInputWrittenByGameCodeHoldsThroughItsFrameDespiteTheProviders) {
  // A finished level holds the vehicle every frame while the gas pedal is still down.
  struct Hold : Component {
    Handle<VehicleController> car;
    void update() override {
      car->input.throttle = 0;
      car->input.handbrake = 1;
    }
  };
  ground();
  VehicleController& car = vehicle();
  car.start_engine();
  input->set_gas(1);
  run(2);
  ASSERT_GT(car.forward_speed_kmh, 20);
  auto* hold = engine.create_object("Finish").add_component<Hold>();
  hold->car = Handle<VehicleController>(&car);
  run(4);
  EXPECT_LT(std::abs(car.forward_speed_kmh), 1);
  engine.destroy(&hold->game_object());
  run(2);
  EXPECT_GT(car.forward_speed_kmh, 10);  // the pedal drives it again
}

TEST_F(Inputs, OnScreenPanelInputsReachOnlyAControllableVehicle) {
  ground();
  VehicleController& car = vehicle();
  car.start_engine();
  run(0.2f);
  auto give = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      car.give_inputs(1, 0, 0, 0, 2.5f);  // full gas, both boost buttons
      engine.run_frames(1);
    }
  };
  car.can_control = false;
  give(1);
  EXPECT_LT(std::abs(car.forward_speed_kmh), 0.5f);
  car.can_control = true;
  car.external_controller = true;
  give(1);
  EXPECT_LT(std::abs(car.forward_speed_kmh), 0.5f);
  car.external_controller = false;
  give(1);
  EXPECT_GT(car.forward_speed_kmh, 10);
  EXPECT_FLOAT_EQ(car.input.boost, 1);
  EXPECT_LT(car.boost_remaining(), 1);
  // The panel stops giving: the inputs fall back to the providers (nothing pressed).
  run(0.2f);
  EXPECT_FLOAT_EQ(car.input.throttle, 0);
}

TEST_F(Inputs, BoostNeedsItsPermissionAndEmptiesTheTank) {
  ground();
  VehicleController& a = vehicle({-10, 0.02f, 0}, quat_identity, "A");
  VehicleController& b = vehicle({10, 0.02f, 0}, quat_identity, "B");
  a.use_boost = false;
  b.boost.capacity = 1;
  for (VehicleController* car : {&a, &b}) {
    car->start_engine();
    car->automatic_input = false;
    car->input.throttle = 1;
    car->input.boost = 1;
  }
  EXPECT_FALSE(a.can_use_boost());
  EXPECT_TRUE(b.can_use_boost());
  run(3);
  EXPECT_GT(b.forward_speed_kmh, a.forward_speed_kmh + 5);
  EXPECT_FALSE(b.can_use_boost());  // a one-second tank is empty
}

}  // namespace
}  // namespace offroad::test
