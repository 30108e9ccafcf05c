// Pointers on 3D objects: a drag on a turntable's vehicle turns it by hand and pauses its
// spin; UI in front keeps the pointer unless its canvas lets the stage go first; the
// showroom's orbit camera leaves a drag on the vehicle alone.
#include <cmath>

#include "camera/Rotate_Object.h"
#include "camera/TouchRoatation.h"
#include "drive/drive_scene_fixture.h"
#include "menu/CameraMotionControls.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/world_pointer_raycaster.h"
#include "platform/ui/ui.h"

namespace offroad::test {
namespace {

// Counts the pointer downs a UI surface takes.
struct PressCounter : Component, PointerDownHandler {
  int downs = 0;
  void on_pointer_down(PointerEvent&) override { ++downs; }
};

constexpr Vec2 kCentre{960, 540};   // where the vehicle is seen
constexpr Vec2 kBeside{200, 540};   // empty floor beside it

struct TouchRotationTest : DriveTest {
  UiSystem* ui = nullptr;
  Input* input = nullptr;

  TouchRotationTest() {
    input = &Input::install(engine);
    ui = &UiSystem::install(engine);
    PhysicsPointerRaycaster::install(engine);
    GameObject& eye = make("Eye", nullptr, {0, 1, -10});  // looks along +z at the stage
    eye.add_component<Camera>();
  }

  // A turntable at `z` that spins 12 degrees a second, its vehicle a 2 x 2 x 4 box on it.
  GameObject& turntable(const std::string& name, float z) {
    GameObject& table = make(name, nullptr, {0, 0, z});
    auto* spin = table.add_component<Rotate_Object>();
    spin->target = &table;
    spin->speed = 12;
    table.add_component<TouchRoatation>();
    GameObject& car = make(name + "Car", &table, {0, 0, z});
    auto* box = car.add_component<BoxCollider>();
    box->size = {2, 2, 4};
    box->center = {0, 1, 0};
    return table;
  }
  static bool spinning(GameObject& table) { return table.get_component<Rotate_Object>()->enabled(); }
  static float heading(const GameObject& o) {
    const Vec3 f = o.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // A full-screen transparent surface on its own canvas, counting the downs it takes.
  PressCounter& surface(bool world_objects_first) {
    GameObject& canvas = make("Canvas");
    canvas.add_component<Canvas>()->world_objects_first = world_objects_first;
    GameObject& area = make("DragArea", &canvas);
    auto* rt = area.add_component<RectTransform>();
    rt->anchor_min = {0, 0};
    rt->anchor_max = {1, 1};
    area.add_component<Image>()->color = {0, 0, 0, 0};
    return *area.add_component<PressCounter>();
  }
  void press_at(Vec2 p) {
    input->mouse_button_down(0, p);
    engine.tick(1.0 / 60);
  }
  void release_at(Vec2 p) {
    input->mouse_button_up(0, p);
    engine.tick(1.0 / 60);
  }
};

TEST_F(TouchRotationTest, DraggingTheVehicleTurnsItByHandAndPausesTheSpinUntilLetGo) {
  GameObject& table = turntable("Table", 0);
  run(0.5);
  press_at(kCentre);
  EXPECT_FALSE(spinning(table));
  EXPECT_TRUE(ui->is_world_object_held());
  const float held = heading(table);
  run(0.5);
  EXPECT_NEAR(heading(table), held, 1e-4);  // held still: no spin

  // 30 pixels to the right over three frames: 30 x 0.1 (the pointer axis) x 20 degrees,
  // from the first pixel (no drag threshold eats the start).
  for (int i = 1; i <= 3; ++i) {
    input->mouse_move(kCentre + Vec2{10.f * i, 0});
    engine.tick(1.0 / 60);
  }
  EXPECT_NEAR(heading(table) - held, 60, 1e-3);

  release_at(kCentre + Vec2{30, 0});
  EXPECT_TRUE(spinning(table));
  EXPECT_FALSE(ui->is_world_object_held());
  const float let_go = heading(table);
  run(1);
  EXPECT_NEAR(heading(table) - let_go, 12, 0.05);
}

TEST_F(TouchRotationTest, TheNearestSolidObjectTakesThePointerNotATriggerInFrontNorAReflection) {
  // A reflection camera drawn after the screen's, looking away into a texture of its own.
  GameObject& mirror = make("Mirror", nullptr, {0, 1, 20});
  auto* reflection = mirror.add_component<Camera>();
  reflection->depth = 10;
  reflection->clear_flags = CameraClearFlags::SolidColor;
  reflection->target_texture = Texture::render_target(64, 64);
  GameObject& near = turntable("Near", 0);
  GameObject& far = turntable("Far", 8);
  GameObject& zone = make("Zone", nullptr, {0, 1, -5});
  auto* trigger = zone.add_component<BoxCollider>();
  trigger->size = {6, 6, 1};
  trigger->is_trigger = true;
  run(0.1);
  press_at(kCentre);
  EXPECT_FALSE(spinning(near));
  EXPECT_TRUE(spinning(far));
  release_at(kCentre);
}

TEST_F(TouchRotationTest, UiInFrontKeepsThePointerUnlessItsCanvasLetsReactingObjectsGoFirst) {
  struct Case {
    bool world_objects_first;
    Vec2 at;
    bool vehicle_takes_it;
  } cases[] = {
      {false, kCentre, false},  // a plain canvas lies in front of the stage
      {true, kCentre, true},    // the showroom's drag area gives way to the vehicle
      {true, kBeside, false},   // and keeps the drags beside it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "world first " << c.world_objects_first << " at x " << c.at.x);
    GameObject& table = turntable("Table", 0);
    PressCounter& area = surface(c.world_objects_first);
    run(0.1);
    press_at(c.at);
    EXPECT_EQ(!spinning(table), c.vehicle_takes_it);
    EXPECT_EQ(area.downs, c.vehicle_takes_it ? 0 : 1);
    EXPECT_EQ(ui->is_world_object_held(), c.vehicle_takes_it);
    release_at(c.at);
    EXPECT_TRUE(spinning(table));
    engine.destroy_immediate(&table);
    engine.destroy_immediate(area.game_object().parent());
  }
}

TEST_F(TouchRotationTest, HiddenWhileHeldTheTurntableSpinsAgainWhenShown) {
  GameObject& table = turntable("Table", 0);
  run(0.1);
  press_at(kCentre);
  ASSERT_FALSE(spinning(table));
  table.set_active(false);  // the showroom closed under the finger
  release_at(kCentre);
  table.set_active(true);
  EXPECT_TRUE(spinning(table));
}

TEST_F(TouchRotationTest, TheOrbitCameraFollowsADragBesideTheVehicleButNotOneOnIt) {
  turntable("Table", 0);
  GameObject& orbit = make("Orbit");
  auto* controls = orbit.add_component<CameraMotionControls>();
  controls->autoRotate = false;
  controls->target = &make("Focus");
  controls->zAxisDistance = 4;
  run(0.2);

  auto drag_from = [&](Vec2 start) {
    const Vec3 before = orbit.transform().position();
    press_at(start);
    for (int i = 1; i <= 5; ++i) {
      input->mouse_move(start + Vec2{20.f * i, 0});
      engine.tick(1.0 / 60);
    }
    release_at(start + Vec2{100, 0});
    return glm::length(orbit.transform().position() - before);
  };
  EXPECT_LT(drag_from(kCentre), 1e-4f);
  EXPECT_GT(drag_from(kBeside), 0.1f);
}

}  // namespace
}  // namespace offroad::test
