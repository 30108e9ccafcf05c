// Course hazards on the vehicle and on the course objects: mud grip, water spray, the
// drowning meter, checkpoints, pick-ups, skid sounds, self-removing effects, the reward
// object and the fireworks.
#include <gtest/gtest.h>

#include "level_flow_fixture.h"
#include "drive/CarDrowning.h"
#include "drive/CheckPoint.h"
#include "drive/DestroyAfterSomeTime.h"
#include "drive/DriveSceneSetup.h"
#include "drive/PowerUp.h"
#include "drive/RewardPlayer.h"
#include "drive/SkidOff.h"
#include "drive/Waterparticle.h"
#include "drive/Wateparticle.h"
#include "drive/mud.h"
#include "drive/particle_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/vehicle/vehicle.h"

namespace offroad::test {
namespace {

using CourseTest = LevelFlowTest;

// The scene tests put a lambda in `extra` that builds their objects, and the level load runs it,
// so the pointers it fills are usable only after the load. Trigger events are then delivered by
// calling the handlers by hand with a chosen collider, which spares the tests from driving a
// vehicle into a zone. Effects that depend on time or on polled input are checked after advancing
// the engine by seconds or frames. This helper makes the tagged trigger boxes that those scenes
// use as zones and pick-ups.
GameObject& trigger(Scene& scene, const char* name, const char* tag) {
  GameObject& o = scene.create_object(name);
  o.set_tag(tag);
  o.add_component<BoxCollider>()->is_trigger = true;
  return o;
}

TEST_F(CourseTest, MudTakesForwardGripAndLeavingRestoresFullGrip) {
  mud* effects = nullptr;
  WheelCollider* wheel = nullptr;
  GameObject *spray = nullptr, *patch = nullptr, *water = nullptr;
  extra = [&](Scene& scene) {
    GameObject& car = scene.create_object("Car");
    car.set_tag("Player");
    GameObject& wheel_object = scene.create_object("Wheel", &car);
    wheel = wheel_object.add_component<WheelCollider>();
    wheel->forward_friction = 2;  // the scene set other values
    wheel->side_friction = 3;
    effects = car.add_component<mud>();
    effects->AllTyres = {wheel};
    spray = &scene.create_object("MudSpray", &car);
    spray->set_active(false);
    effects->MudParticle = {spray};
    patch = &trigger(scene, "MudPatch", "Mud");
    water = &trigger(scene, "Pond", "Water");
  };
  load_level(2, 0);
  // The load has already replaced the scene's 2 and 3 with 4, so full grip is a fixed value and
  // not a remembered scene setting.
  EXPECT_FLOAT_EQ(wheel->forward_friction, 4);
  EXPECT_FLOAT_EQ(wheel->side_friction, 4);

  effects->on_trigger_enter(*water->get_component<BoxCollider>());  // not mud
  EXPECT_FLOAT_EQ(wheel->forward_friction, 4);

  effects->on_trigger_enter(*patch->get_component<BoxCollider>());
  // Mud cuts the two directions by different amounts: forward from 4 to 0.12, sideways from 4 to
  // 1.
  EXPECT_FLOAT_EQ(wheel->forward_friction, 0.12f);
  EXPECT_FLOAT_EQ(wheel->side_friction, 1);
  EXPECT_TRUE(spray->active_self());

  // A value changed while in the mud must not survive: leaving writes 4 outright and neither
  // scales 2.5 nor keeps it.
  wheel->forward_friction = 2.5f;
  effects->on_trigger_exit(*patch->get_component<BoxCollider>());
  EXPECT_FLOAT_EQ(wheel->forward_friction, 4);
  EXPECT_FLOAT_EQ(wheel->side_friction, 4);
  EXPECT_FALSE(spray->active_self());
}

TEST_F(CourseTest, WaterSprayFollowsTheWaterAndStopsWhileTheBrakeIsHeld) {
  // Has to come before the brake is pressed below, since MobileInputProvider::find needs an
  // installed provider to return.
  install_vehicle_services(engine);
  Waterparticle* spray = nullptr;
  Wateparticle* single = nullptr;
  GameObject *left = nullptr, *right = nullptr, *one = nullptr, *pond = nullptr;
  extra = [&](Scene& scene) {
    GameObject& car = scene.create_object("Car");
    spray = car.add_component<Waterparticle>();
    single = car.add_component<Wateparticle>();
    left = &scene.create_object("SprayL", &car);
    right = &scene.create_object("SprayR", &car);
    one = &scene.create_object("Spray", &car);
    for (GameObject* o : {left, right, one}) o->set_active(false);
    spray->WaterEffect = {left, right};
    single->WaterEffect = one;
    pond = &trigger(scene, "Pond", "Water");
  };
  load_level(2, 0);
  Collider& water = *pond->get_component<BoxCollider>();
  spray->on_trigger_enter(water);
  single->on_trigger_enter(water);
  EXPECT_TRUE(left->active_self() && right->active_self() && one->active_self());

  MobileInputProvider::find(engine)->brake_button_held = true;
  // The brake is polled in the frame update, so setting the flag has no effect on the spray until
  // a frame has run.
  engine.run_frames(1);
  EXPECT_FALSE(left->active_self() || right->active_self());
  EXPECT_TRUE(one->active_self());  // the single spray has no brake rule

  // The paired sprays are already off because of the brake, so after the exits only the single one
  // is left to check.
  spray->on_trigger_exit(water);
  single->on_trigger_exit(water);
  EXPECT_FALSE(one->active_self());
}

// Stands for the physics world keeping the vehicle inside the zone: one stay per step,
// reported for two colliders of the vehicle.
struct StaysInZone : Component {
  CarDrowning* zone = nullptr;
  Collider* body = nullptr;
  Collider* wheel = nullptr;
  // A handle turns empty when its object is destroyed, which is how this component notices the
  // respawn without asking the zone.
  Handle<GameObject> watched;
  int steps = 0;
  // Zero means not yet respawned; afterwards it holds the number of steps the vehicle stayed in
  // the zone.
  int respawned_at = 0;
  void fixed_update() override {
    if (respawned_at) return;
    // Checked before the stays are sent, because both colliders belong to the watched vehicle and
    // must not be used once it is gone. The count is not raised on this pass, so a vehicle removed
    // during step 1667 is recorded as 1667 on the next one.
    if (!watched) {
      respawned_at = steps;
      return;
    }
    ++steps;
    // Two calls go out per step, so 1667 steps amount to 3334 stay calls. Changing the number of
    // colliders reported here would call for a fresh look at the expected step count.
    zone->on_trigger_stay(*body);
    zone->on_trigger_stay(*wheel);
  }
};

TEST_F(CourseTest, StayingInADrowningZoneForAbout1667StepsRespawnsTheVehicle) {
  CarDrowning* zone = nullptr;
  Image* meter = nullptr;
  GameObject *meter_object = nullptr, *water_image = nullptr, *car = nullptr;
  extra = [&](Scene& scene) {
    scene.create_object("DriveSceneSetup").add_component<DriveSceneSetup>();
    GameObject& deep = trigger(scene, "DeepWater", "Untagged");
    zone = deep.add_component<CarDrowning>();
    meter_object = &scene.create_object("DrowningMeter");
    meter = meter_object->add_component<Image>();
    // The fill amount is what the test reads as the drowning level, so the image is set to the
    // filled type and starts empty.
    meter->type = ImageType::Filled;
    meter->set_fill_amount(0);
    water_image = &scene.create_object("WaterImage");
    water_image->set_active(false);
    zone->DrowningSlider = meter_object;
    zone->waterImg = water_image;
    car = &scene.create_object("Car");
    car->set_tag("Player");
    car->add_component<BoxCollider>();
    scene.create_object("Wheel", car).add_component<BoxCollider>();
  };
  prefs->set_int(keys::SelectedModeIndex, 0);  // a setup that spawns nothing of its own
  ASSERT_TRUE(engine.scenes().load_scene_now("Offroad"));
  run(1.2);  // the setup's own respawn one second after creation
  // The car is handed over only once the setup's own respawn has passed. The respawn under test
  // replaces the setup's current vehicle, so a car handed over earlier could be gone before the
  // counting starts.
  DriveSceneSetup::Instance->spawnedVehicle = car;

  GameObject& driver = engine.create_object("Driver");
  auto* stays = driver.add_component<StaysInZone>();
  stays->zone = zone;
  stays->body = car->get_component<BoxCollider>();
  stays->wheel = car->find("Wheel")->get_component<BoxCollider>();
  stays->watched = car;
  // Long enough for the 1667 steps as long as at least 47 fixed steps run per second, as 1667 / 36
  // is about 46.3.
  run(36);
  EXPECT_TRUE(water_image->active_self());
  // One step of slack is allowed either way, since the meter fills by adding small float amounts.
  EXPECT_NEAR(stays->respawned_at, 1667, 1);
  EXPECT_FLOAT_EQ(meter->fill_amount(), 1);  // the respawn does not empty the meter

  // The first vehicle no longer exists, so a second object tagged Player supplies the collider for
  // the exit. The exit empties the meter but leaves the water image showing.
  GameObject& other = engine.create_object("Other");
  other.set_tag("Player");
  zone->on_trigger_exit(*other.add_component<BoxCollider>());
  EXPECT_FLOAT_EQ(meter->fill_amount(), 0);
  EXPECT_TRUE(water_image->active_self());
}

TEST_F(CourseTest, ACheckpointIsPassedOnceAndOnlyByThePlayer) {
  CheckPoint* point = nullptr;
  PowerUp* pickup = nullptr;
  GameObject *sound = nullptr, *player = nullptr, *stranger = nullptr;
  extra = [&](Scene& scene) {
    GameObject& cp = trigger(scene, "CheckPoint0", "CheckPoint");
    point = cp.add_component<CheckPoint>();
    pickup = trigger(scene, "Pickup", "Untagged").add_component<PowerUp>();
    sound = &scene.create_object("Ding");
    sound->set_active(false);
    point->CheckPointSound = sound;
    // Both components copy the same sound object, so the counter below sees the copies of the two
    // together.
    pickup->CheckPointSound = sound;
    GameObject& body = scene.create_object("Body");
    player = &body;
    body.set_tag("Player");
    body.add_component<BoxCollider>();
    stranger = &scene.create_object("Rock");
    stranger->add_component<BoxCollider>();
  };
  load_level(2, 0);
  auto copies = [&] {
    int n = 0;
    engine.visit_objects([&](GameObject& o) {
      // The comparison adds 1 for each object with the copy's name, and returning true keeps the
      // visit going through the remaining objects. The original is named "Ding" and is not
      // counted.
      n += o.name() == "Ding(Clone)";
      return true;
    });
    return n;
  };
  point->on_trigger_enter(*stranger->get_component<BoxCollider>());
  EXPECT_FALSE(point->pass);
  point->on_trigger_enter(*player->get_component<BoxCollider>());
  EXPECT_TRUE(point->pass);
  EXPECT_FALSE(point->game_object().active_self());
  EXPECT_FALSE(point->get_component<BoxCollider>()->enabled());
  // The checkpoint is inactive by now, but a direct call bypasses physics, so the handler itself
  // has to refuse a second pass. The copy count staying at 1 shows that it does.
  point->on_trigger_enter(*player->get_component<BoxCollider>());
  EXPECT_EQ(copies(), 1);
  pickup->on_trigger_enter(*player->get_component<BoxCollider>());
  pickup->on_trigger_enter(*stranger->get_component<BoxCollider>());
  // One copy comes from the checkpoint and one from the player's pick-up; the rock's entry adds
  // none.
  EXPECT_EQ(copies(), 2);
}

TEST_F(CourseTest, SkidSoundsAreSilencedThreeSecondsAfterStart) {
  SkidOff* skid = nullptr;
  std::vector<GameObject*> sounds;
  extra = [&](Scene& scene) {
    GameObject& car = scene.create_object("Car");
    skid = car.add_component<SkidOff>();
    GameObject& all = scene.create_object("All Audio Sources", &car);
    // Two children share a name, with the engine sound between them, so a search that stopped at
    // the first match would leave the last one audible.
    for (const char* name : {"Skid Sound AudioSource", "Engine Sound AudioSource", "Skid Sound AudioSource"})
      sounds.push_back(&scene.create_object(name, &all));
  };
  load_level(2, 0);
  // temp is -1 while the silencing is pending and 1 once it has been done.
  EXPECT_EQ(skid->temp, -1);
  // The two runs, 2.9 s and then 0.2 s more, bracket the three-second mark with 0.1 s to spare on
  // either side.
  run(2.9);
  EXPECT_TRUE(sounds[0]->active_self());
  run(0.2);
  EXPECT_EQ(skid->temp, 1);
  EXPECT_FALSE(sounds[0]->active_self());
  EXPECT_TRUE(sounds[1]->active_self());
  EXPECT_FALSE(sounds[2]->active_self());
  ASSERT_EQ(skid->Audio.size(), 2u);
  // Audio keeps only the skid sounds in child order, so its index 1 is the third child and not the
  // engine sound.
  EXPECT_EQ(skid->Audio[1].get(), sounds[2]);
}

TEST_F(CourseTest, EffectsRemoveThemselvesAndTheRewardObjectIsSingle) {
  load_level(2, 0);
  GameObject& effect = engine.create_object("Splash");
  // Set before the first frame, so the component sees one second when it starts.
  effect.add_component<DestroyAfterSomeTime>()->TimeToDestroy = 1;
  Handle<GameObject> splash(&effect);
  // Any value other than 1 would do: it makes the effect's reset of the time scale visible, and
  // that reset lets the runs below count in ordinary seconds.
  engine.time().time_scale = 0.5f;
  engine.run_frames(1);
  EXPECT_EQ(time_scale(), 1);  // the effect sets the game going again
  // With the frame already run this makes about 0.92 s, short of the one second; the next 0.2 s
  // takes it past.
  run(0.9);
  EXPECT_TRUE(splash);
  run(0.2);
  EXPECT_FALSE(splash);

  GameObject& first = engine.create_object("Reward");
  auto* reward = first.add_component<RewardPlayer>();
  GameObject& second = engine.create_object("Reward2");
  // The handle follows the component and not its object, so it turns empty when the duplicate
  // removes itself. The first one made stays the instance.
  Handle<RewardPlayer> duplicate(second.add_component<RewardPlayer>());
  engine.run_frames(1);
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(RewardPlayer::Instance.get(), reward);
  prefs->set_int(keys::Coins, 5);
  reward->GiveReward();
  // The reward adds 1000 to the 5 coins stored just before.
  EXPECT_EQ(prefs->get_int(keys::Coins), 1005);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(prefs->get_int(keys::RewardedAd, -1), 0);
}

TEST_F(CourseTest, FireworksFlyBurstAndStartAgainWithTheNextExplosion) {
  particle_controller* fireworks = nullptr;
  extra = [&](Scene& scene) {
    GameObject& root = scene.create_object("Fireworks");
    fireworks = root.add_component<particle_controller>();
    GameObject& start = scene.create_object("Start", &root);
    fireworks->startpos = &start;
    for (float x : {-5.f, 5.f}) {
      GameObject& target = scene.create_object("Target", &root);
      // Both targets sit at height 20, so a random range of 2 puts the burst points from 18 up to,
      // but not including, 22.
      target.transform().set_position({x, 20, 0});
      fireworks->targets.emplace_back(&target);
    }
    fireworks->rangeOfRandom = 2;
    fireworks->speed = 1;
    GameObject& tracer = scene.create_object("Tracer", &root);
    tracer.add_component<ParticleSystem>();
    // The tracer and the bursts are templates and stay inactive; what flies and bursts are copies,
    // whose names end in "(Clone)".
    tracer.set_active(false);
    fireworks->preftracer = &tracer;
    for (const char* name : {"BurstA", "BurstB"}) {
      GameObject& burst = scene.create_object(name, &root);
      burst.set_active(false);
      fireworks->PrefOfExpl.emplace_back(&burst);
    }
  };
  load_level(2, 0);
  // The test never sets amount; it is expected to match the two targets.
  ASSERT_EQ(fireworks->amount, 2);
  for (const Vec3& p : fireworks->targetPoints) {
    EXPECT_GE(p.y, 18);
    EXPECT_LT(p.y, 22);  // the random offset's upper bound is excluded
  }
  engine.run_frames(1);
  ASSERT_TRUE(fireworks->tracers[0]);
  EXPECT_TRUE(fireworks->inFlight[0] && fireworks->inFlight[1]);
  run(3);  // both rockets reach their points
  EXPECT_FALSE(fireworks->inFlight[0] || fireworks->inFlight[1]);
  ASSERT_TRUE(fireworks->explosions[0]);
  EXPECT_EQ(fireworks->explosions[0]->name(), "BurstA(Clone)");
  EXPECT_EQ(fireworks->currentExplosion, 0);
  run(4.2);  // 4 s after the last burst: new rockets with the next explosion
  EXPECT_EQ(fireworks->currentExplosion, 1);
  EXPECT_FLOAT_EQ(fireworks->timeToLerp, 2);
  ASSERT_TRUE(fireworks->explosions[0]);
  // The index into explosions is the rocket's slot, while currentExplosion chooses the template.
  // Slot 0 therefore holds BurstA in the first round and BurstB in the second.
  EXPECT_EQ(fireworks->explosions[0]->name(), "BurstB(Clone)");
}

}  // namespace
}  // namespace offroad::test
