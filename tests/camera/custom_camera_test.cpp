// The chase camera: intro, follow, orbit, height zones; and the small view components.
#include "camera/CameraAngleColliderEnter.h"
#include "camera/CameraAngleColliderExit.h"
#include "camera/CameraRotation.h"
#include "camera/CustomCamera.h"
#include "camera/IntroFlyover.h"
#include "camera/Rotator.h"
#include "camera/UIDrag.h"
#include "drive/GameManager.h"
#include "drive/drive_scene_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace offroad::test {
namespace {

// build() creates the scene these pointers refer to; the engine owns the objects. car stays null
// when build() is called without a car.
struct CameraTest : DriveTest {
  GameObject *rig = nullptr, *cam_object = nullptr, *intro = nullptr, *engine_button = nullptr, *car = nullptr;
  GameObject* controls = nullptr;
  CustomCamera* chase = nullptr;

  void build(bool with_car = true) {
    Scene& scene = engine.create_object("Anchor").scene();
    GameObject& root = scene.create_object("Root");
    if (with_car) {
      car = &scene.create_object("Car", &root);
      // The height zones react to this car's collider and ignore the untagged rock's.
      car->set_tag("Player");
      car->transform().set_position({10, 0, 20});
    }
    controls = &scene.create_object("Controls", &root);
    controls->add_component<Canvas>();
    provider->canvas = controls;
    intro = &scene.create_object("Intro", &root);
    // The intro and the engine button start hidden, so finding either active later shows that the
    // chase camera switched it on.
    intro->set_active(false);
    engine_button = &scene.create_object("EngineOn", &root);
    engine_button->set_active(false);
    rig = &scene.create_object("Rig", &root);
    GameObject& pivot = scene.create_object("Pivot", rig);
    cam_object = &scene.create_object("MainCamera", &pivot);
    cam_object->add_component<Camera>();
    // Kept off until the final shot, which enables it.
    cam_object->add_component<CameraRotation>()->set_enabled(false);
    chase = rig->add_component<CustomCamera>();
    chase->AnimatedCamera = intro;
    chase->EngineOnButton = engine_button;
    chase->pivot = &pivot;
    // Wakes the tree only after the chase camera's references are set, so its start-up code sees
    // them filled in.
    engine.awaken(root);
  }
  Camera* cam() { return cam_object->get_component<Camera>(); }
};

TEST_F(CameraTest, IntroThenEngineButtonThenControls) {
  build();
  engine.tick(1.0 / 60);
  EXPECT_EQ(chase->playerCar.get(), car);
  EXPECT_FALSE(cam()->enabled());
  EXPECT_TRUE(intro->active_self());
  EXPECT_FALSE(provider->canvas_enabled());
  // With the first tick this makes about 4.82 s, just short of the hand-over; the next 0.3 s
  // brings it to about 5.12 s, just past it.
  run(4.8);
  EXPECT_FALSE(engine_button->active_self());
  run(0.3);
  EXPECT_TRUE(cam()->enabled());
  EXPECT_FALSE(intro->active_self());
  EXPECT_TRUE(engine_button->active_self());
  EXPECT_FALSE(provider->canvas_enabled());  // still hidden until the engine runs
  chase->OnControls();
  EXPECT_FALSE(engine_button->active_self());
  EXPECT_TRUE(provider->canvas_enabled());
}

TEST_F(CameraTest, FollowsFromBehindAtDistanceAndHeightThenPitches) {
  build();
  chase->TPSOffsetY = 0;
  const float dt = 1.f / 60;
  chase->Follow(car->transform().position(), car->transform().rotation(), dt, false);
  // The car stands at (10, 0, 20) facing +z. Six metres behind it is z = 14, and the camera sits 2
  // m above it.
  EXPECT_NEAR(glm::distance(rig->transform().position(), Vec3(10, 2, 14)), 0, 1e-4);
  // Looking down at the car (atan 2/6) and then 7 degrees more, scaled by Lerp(1, 0.75, dt).
  const float expected = glm::degrees(std::atan(2.f / 6.f)) + 7.f * (1.f - 0.25f * dt);
  // 18.43 degrees plus 6.97 gives about 25.41. Dropping the dt scaling would add 0.03, more than
  // the tolerance allows.
  EXPECT_NEAR(rig->transform().euler_angles().x, expected, 0.01);
  EXPECT_NEAR(rig->transform().euler_angles().y, 0, 0.01);

  chase->direction = 1;  // from the front
  chase->Follow(car->transform().position(), car->transform().rotation(), dt, false);
  // Same distance on the other side of the car: 20 + 6 = 26.
  EXPECT_NEAR(glm::distance(rig->transform().position(), Vec3(10, 2, 26)), 0, 1e-4);

  chase->direction = -1;
  chase->TPSOffsetY = 0.5f;
  chase->Follow(car->transform().position(), car->transform().rotation(), dt, false);
  // With the rig pitched by about 25 degrees, 0.5 along its up adds only about 0.45 of height, so
  // y ends near 2.45 rather than 2.5.
  EXPECT_GT(rig->transform().position().y, 2.4f);  // lifted along the rig's own up
}

TEST_F(CameraTest, TheCameraButtonCyclesChaseCloseFarAndFollowsTheVehiclesCameraTarget) {
  build();
  chase->TPSOffsetY = 0;
  GameObject& target = engine.create_object("CameraTarget", car);
  target.transform().set_local_position({0, 1, 0});
  VehicleSceneManager* manager = VehicleSceneManager::find(engine);
  // change_camera() acts on the active player camera, so the rig must be registered before the
  // button is used.
  manager->set_active_player_camera(rig);
  run(1.5);
  EXPECT_EQ(chase->view(), CameraView::Chase);
  // The tuned chase values, counted from the body (1 m over the vehicle's origin).
  EXPECT_NEAR(glm::distance(rig->transform().position(), Vec3(10, 1 + 2, 14)), 0, 0.05);
  // Collects four positions: chase, close, far and chase again. Neighbouring views must be over a
  // metre apart, and the last must match the first.
  std::vector<Vec3> seen{rig->transform().position()};
  for (CameraView next : {CameraView::Close, CameraView::Far, CameraView::Chase}) {
    manager->change_camera();
    run(0.1);
    EXPECT_EQ(chase->view(), next);
    seen.push_back(rig->transform().position());
  }
  // Takes the tuned distance 6 and height 2, and returns the view's distance in x and its height
  // in y.
  const Vec2 close = CustomCamera::ViewDistanceAndHeight(CameraView::Close, 6, 2);
  const Vec2 far = CustomCamera::ViewDistanceAndHeight(CameraView::Far, 6, 2);
  EXPECT_LT(close.x, 6.f);
  EXPECT_GT(far.x, 6.f);
  EXPECT_GT(far.y, 2.f);
  EXPECT_GT(glm::distance(seen[0], seen[1]), 1.f);
  EXPECT_GT(glm::distance(seen[1], seen[2]), 1.f);
  EXPECT_NEAR(glm::distance(seen[0], seen[3]), 0, 0.05);  // round to the chase view again
}

// The clock starts with the first frame after build(). The first check, at 0.5 s, falls inside the
// snapping second; the second turn comes at 1.5 s, when easing has taken over.
TEST_F(CameraTest, SnapsDuringTheFirstSecondThenEases) {
  build();
  car->transform().set_euler_angles({0, 90, 0});
  run(0.5);
  EXPECT_LT(quat_angle(chase->currentRotation, car->transform().rotation()), 0.01f);
  run(1.0);
  car->transform().set_euler_angles({0, 180, 0});
  engine.tick(1.0 / 60);
  const float left = quat_angle(chase->currentRotation, car->transform().rotation());
  // The car has just turned by a further 90 degrees. After one frame more than 60 must be left, so
  // a snap to the new heading would fail here.
  EXPECT_GT(left, 60.f);
  EXPECT_LT(left, 90.f);
}

TEST_F(CameraTest, DragOrbitsWithinLimitsAndStaysWhereLeft) {
  build();
  GameObject& surface = make("Drag");
  auto* drag = surface.add_component<UIDrag>();
  drag->cam = chase;
  PointerEvent event;
  event.delta = {0, 2000};
  drag->on_drag(event);
  EXPECT_TRUE(drag->isPressing);
  // The drag handler lets the angle go well past the limit; it is Orbit() that pulls it back to
  // -20.
  EXPECT_FLOAT_EQ(chase->orbitY, -100);
  chase->Orbit(1.f / 60);
  EXPECT_FLOAT_EQ(chase->orbitY, -20);
  chase->orbitX = 370;
  chase->Orbit(1.f / 60);
  // Whole turns are dropped and the sign is kept: 370 becomes 10, and -370 becomes -10 rather than
  // 350.
  EXPECT_FLOAT_EQ(chase->orbitX, 10);
  chase->orbitX = -370;
  chase->Orbit(1.f / 60);
  EXPECT_FLOAT_EQ(chase->orbitX, -10);
  drag->on_end_drag(event);
  EXPECT_FALSE(drag->isPressing);
  chase->orbitX = 90;
  // With no pitch in the orbit, the y Euler angle read below is the yaw alone.
  chase->orbitY = 0;
  // Long enough for orbitRotation to reach orbitX, and for any drift back towards zero to show.
  run(3);
  EXPECT_NEAR(euler_from_quat(chase->orbitRotation).y, 90, 0.5);  // never eased back by itself
  chase->ResetCamera();
  EXPECT_EQ(chase->orbitX, 0);
  EXPECT_EQ(chase->targetFieldOfView, 60);
}

TEST_F(CameraTest, AnInactiveVehicleIsNotFollowed) {
  build();
  run(0.2);
  const Vec3 before = rig->transform().position();
  car->set_active(false);
  car->transform().set_position({200, 0, 200});
  // Only 0.7 s have passed in all, still within the snapping second, so a camera that followed the
  // moved car would jump at once.
  run(0.5);
  EXPECT_NEAR(glm::distance(rig->transform().position(), before), 0, 1e-4);
}

// Entering stores the current height in GameManager and applies the zone's own; leaving puts the
// stored one back. The handlers are called directly, so no physics contact is needed.
TEST_F(CameraTest, HeightZonesRaiseAndRestoreTheTunedHeight) {
  build();
  auto* manager = make("GameManager").add_component<GameManager>();
  GameObject& surface = make("Drag");
  auto* drag = surface.add_component<UIDrag>();
  chase->TPSHeight = 3.22f;  // tuned for the vehicle
  GameObject& entry = make("Entry");
  auto* entry_trigger = entry.add_component<BoxCollider>();
  entry_trigger->is_trigger = true;
  auto* enter = entry.add_component<CameraAngleColliderEnter>();
  enter->CameraAngle = 6;
  GameObject& exit_zone = make("Exit");
  auto* exit_trigger = exit_zone.add_component<BoxCollider>();
  auto* leave = exit_zone.add_component<CameraAngleColliderExit>();
  auto* car_collider = car->add_component<BoxCollider>();
  GameObject& rock = make("Rock");
  auto* rock_collider = rock.add_component<BoxCollider>();

  enter->on_trigger_enter(*rock_collider);  // not the player: ignored
  EXPECT_FLOAT_EQ(chase->TPSHeight, 3.22f);
  enter->on_trigger_enter(*car_collider);
  EXPECT_FLOAT_EQ(chase->TPSHeight, 6);
  // The tuned 3.22 must be saved before 6 overwrites it, as the exit zone has to bring it back.
  EXPECT_FLOAT_EQ(manager->defaultTPSHeight, 3.22f);
  EXPECT_FALSE(entry_trigger->enabled());
  // Dragging is off from the entry zone until the exit zone turns it on again, unlike the entry
  // trigger, which is back within 3.1 s.
  EXPECT_FALSE(drag->enabled());
  run(3.1);
  EXPECT_TRUE(entry_trigger->enabled());

  leave->on_trigger_enter(*car_collider);
  EXPECT_FLOAT_EQ(chase->TPSHeight, 3.22f);
  EXPECT_FALSE(exit_trigger->enabled());
  EXPECT_TRUE(drag->enabled());
}

TEST_F(CameraTest, FinalShotAndSmallComponents) {
  build();
  // Gives the chase camera frames in which to find the player's car, which the final shot then
  // hands to CameraRotation as its target.
  run(0.1);
  chase->FinalCameraAnimation();
  // The chase camera must stop, or it would go on moving the rig while CameraRotation circles the
  // car.
  EXPECT_FALSE(chase->enabled());
  auto* circle = cam_object->get_component<CameraRotation>();
  EXPECT_TRUE(circle->enabled());
  EXPECT_EQ(circle->target.get(), car);

  GameObject& spinner = make("Spinner");
  auto* rotator = spinner.add_component<Rotator>();
  rotator->axisToRotate = "w";  // not an axis: nothing turns
  rotator->Speed = 10;
  run(0.1);
  EXPECT_LT(quat_angle(spinner.transform().rotation(), quat_identity), 1e-3f);
  rotator->axisToRotate = "y";
  engine.tick(1.0 / 60);
  // One tick turns it by the full 10 degrees, so Speed counts degrees per frame, not per second.
  EXPECT_NEAR(spinner.transform().euler_angles().y, 10, 1e-3);

  IntroFlyover flyover;
  const Vec3 end = flyover.PositionAt(5, {0, 0, 0}, 0);
  EXPECT_NEAR(end.z, -14, 1e-3);  // the intro ends behind the vehicle, where the chase camera takes over
}

}  // namespace
}  // namespace offroad::test
