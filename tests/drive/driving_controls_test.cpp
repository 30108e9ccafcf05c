// The on-screen panel by mobile control type, its inputs, and the boost button's timing.
#include "drive/MobileControlButton.h"
#include "drive/MobileDriveButtons.h"
#include "drive/MobileJoystick.h"
#include "drive/MobileSteeringWheel.h"
#include "drive/NOSButton.h"
#include "drive/drive_scene_fixture.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"

namespace offroad::test {
namespace {

// Tests the mobile driving panel and the timing of the boost button on small hand-built scenes.
// PanelTest places each control at a known position under one root, wires them all into
// MobileDriveButtons, and hands the tests raw pointers. A test calls build() first, then changes
// the shared settings or holds buttons, runs frames, and reads what the panel shows and reports.
// BoostTest needs no panel: it puts a vehicle and a boost button in the scene and measures when
// control returns to the player.
struct PanelTest : DriveTest {
  MobileDriveButtons* panel = nullptr;
  MobileControlButton *gas, *gradual, *brake, *left, *right, *handbrake, *nos, *nos_wheel;
  MobileSteeringWheel* wheel = nullptr;
  MobileJoystick* stick = nullptr;
  GameObject* gear = nullptr;
  VehicleSettings* settings = nullptr;

  // The RectTransform is added and positioned before the control itself, so the control joins an
  // object that already has its place on screen. The brake test later compares against these
  // positions.
  template <class T>
  T* control(Scene& scene, GameObject& parent, const char* name, Vec2 at) {
    GameObject& o = scene.create_object(name, &parent);
    o.add_component<RectTransform>()->anchored_position = at;
    return o.add_component<T>();
  }
  void build() {
    settings = VehicleSettings::find(engine);
    Scene& scene = engine.create_object("Anchor").scene();
    GameObject& root = scene.create_object("Panel");
    gas = control<MobileControlButton>(scene, root, "Gas", {900, 100});
    gradual = control<MobileControlButton>(scene, root, "GradualGas", {900, 300});
    brake = control<MobileControlButton>(scene, root, "Brake", {700, 100});
    left = control<MobileControlButton>(scene, root, "Left", {100, 100});
    right = control<MobileControlButton>(scene, root, "Right", {300, 100});
    handbrake = control<MobileControlButton>(scene, root, "Handbrake", {700, 300});
    nos = control<MobileControlButton>(scene, root, "NOS", {900, 500});
    nos_wheel = control<MobileControlButton>(scene, root, "NOSWheel", {900, 600});
    wheel = control<MobileSteeringWheel>(scene, root, "Wheel", {200, 200});
    stick = control<MobileJoystick>(scene, root, "Joystick", {200, 400});
    gear = &scene.create_object("Gear", &root);
    panel = root.add_component<MobileDriveButtons>();
    panel->gasButton = gas;
    panel->gradualGasButton = gradual;
    panel->brakeButton = brake;
    panel->leftButton = left;
    panel->rightButton = right;
    panel->handbrakeButton = handbrake;
    panel->NOSButton = nos;
    panel->NOSButtonSteeringWheel = nos_wheel;
    panel->steeringWheel = wheel;
    panel->joystick = stick;
    panel->gearButton = gear;
    // Comes after every assignment above, so whatever the panel reads while waking is already
    // wired.
    engine.awaken(root);
  }
  // Reads the control's own flag, not the root's: the panel has to switch each control off
  // individually for these checks to see it.
  bool shown(Component* c) { return c->game_object().active_self(); }
  Vec2 brake_position() { return brake->get_component<RectTransform>()->anchored_position; }
};

TEST_F(PanelTest, EachControlTypeShowsItsControls) {
  build();
  struct Case {
    MobileControlType type;
    bool left_right, wheel, joystick, nos, nos_wheel;
  } cases[] = {
      {MobileControlType::TouchScreen, true, false, false, false, true},
      {MobileControlType::Gyro, false, false, false, false, true},
      {MobileControlType::SteeringWheel, false, true, false, false, false},
      {MobileControlType::Joystick, false, false, true, false, false},
  };
  // One panel goes through the four types in turn, so each row also checks the change from the row
  // before: Gyro must hide the left and right buttons that TouchScreen has just shown.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    settings->mobile_control_type = c.type;
    engine.tick(1.0 / 60);
    EXPECT_EQ(shown(left), c.left_right);
    EXPECT_EQ(shown(right), c.left_right);
    EXPECT_EQ(shown(wheel), c.wheel);
    EXPECT_EQ(shown(stick), c.joystick);
    EXPECT_EQ(shown(nos), c.nos);  // no vehicle may boost: hidden
    if (c.type == MobileControlType::SteeringWheel) {
      EXPECT_FALSE(shown(nos_wheel));
    }
  }
}

TEST_F(PanelTest, TiltMovesTheBrakeOntoTheLeftButtonAndTouchPutsItBack) {
  build();
  auto* input = engine.services().get<Input>();
  ASSERT_NE(input, nullptr);
  const Vec2 start = brake_position();
  settings->mobile_control_type = MobileControlType::Gyro;
  settings->tilt_sensitivity = 2.f;
  // A tilt of 0.5 along x with sensitivity 2 gives the gyro input of 1 expected below.
  input->set_acceleration(Vec3(0.5f, 0, -0.8f));
  engine.tick(1.0 / 60);
  // This is where build() put the left button, which is hidden under Gyro, so the brake can take
  // its place.
  EXPECT_EQ(brake_position(), Vec2(100, 100));
  EXPECT_FLOAT_EQ(panel->gyroInput, 1.f);
  settings->mobile_control_type = MobileControlType::TouchScreen;
  engine.tick(1.0 / 60);
  EXPECT_EQ(brake_position(), start);
  // The tilt is still set on the device, so a zero here means touch control drops it.
  EXPECT_FLOAT_EQ(panel->gyroInput, 0.f);
}

TEST_F(PanelTest, PressedAmountsAndBoost) {
  build();
  // The vehicle arrives after the panel is built, so the panel has to pick it up while running.
  auto* car = make("Car", nullptr, {0, 1, 0}).add_component<VehicleController>();  // may boost
  engine.tick(1.0 / 60);
  engine.tick(1.0 / 60);
  EXPECT_TRUE(panel->canUseNos);
  EXPECT_TRUE(shown(nos));
  EXPECT_FLOAT_EQ(panel->NOSInput, 1.f);  // nothing held
  gas->set_held(true);
  nos->set_held(true);
  nos_wheel->set_held(true);
  // Amounts are read after 0.2 s, not in the next frame: the test fixes the value they reach
  // within that time, not the path to it.
  run(0.2);
  EXPECT_FLOAT_EQ(panel->gasInput, 1.f);
  // Two held boost buttons give the same 2.5 as one does below; they do not add up.
  EXPECT_FLOAT_EQ(panel->NOSInput, 2.5f);
  nos_wheel->set_held(false);
  run(0.2);
  EXPECT_FLOAT_EQ(panel->NOSInput, 2.5f);  // one boost button: 1 x 2.5
  nos->set_held(false);
  gas->set_held(false);
  run(0.2);
  EXPECT_FLOAT_EQ(panel->gasInput, 0.f);
  EXPECT_FLOAT_EQ(panel->NOSInput, 1.f);
  car->use_boost = false;  // the vehicle may not boost: the button goes
  run(0.1);
  EXPECT_FALSE(shown(nos));
}

TEST_F(PanelTest, WithoutMobileControlsThePanelHidesEverythingAndStops) {
  // Set before build(), so the panel never runs a frame with mobile controls.
  VehicleSettings::find(engine)->controller_type = ControllerType::Keyboard;
  build();
  engine.tick(1.0 / 60);
  for (Component* c : std::initializer_list<Component*>{gas, gradual, brake, left, right, handbrake, nos, nos_wheel, wheel, stick})
    EXPECT_FALSE(shown(c)) << c->name();
  EXPECT_FALSE(gear->active_self());
  EXPECT_FALSE(panel->enabled());
}

TEST_F(PanelTest, TheWheelTurnsWithTheFingerAndComesBack) {
  build();
  settings->mobile_control_type = MobileControlType::SteeringWheel;
  engine.tick(1.0 / 60);
  // A quarter turn clockwise on screen (y down): from above the centre to its right.
  wheel->TurnBy({0, 0}, {0, -100}, {100, 0});
  EXPECT_NEAR(wheel->angle, 90, 1e-3);
  // The value is the angle over the 200 degree maximum: 90 / 200 = 0.45.
  EXPECT_NEAR(wheel->value(), 0.45f, 1e-4);
  // Two more quarter turns would make 270 degrees, which is past the limit, so the angle stops at
  // 200.
  wheel->TurnBy({0, 0}, {0, -100}, {100, 0});
  wheel->TurnBy({0, 0}, {0, -100}, {100, 0});
  EXPECT_NEAR(wheel->angle, 200, 1e-3);  // held at the maximum
  run(1.0);  // let go: back to the centre
  EXPECT_NEAR(wheel->angle, 0, 1e-3);
}

struct BoostTest : DriveTest {
  VehicleController* car = nullptr;
  NOSButton* boost = nullptr;
  void SetUp() override {
    GameObject& vehicle = make("Car", nullptr, {0, 1, 0});
    car = vehicle.add_component<VehicleController>();
    // Nothing here assigns the vehicle to the button; the frame below gives the button the chance
    // to find it, which the first boost test asserts.
    boost = make("Boost").add_component<NOSButton>();
    engine.tick(1.0 / 60);
  }
};

TEST_F(BoostTest, FullThrottleForThreeSecondsThenThePlayerDrivesAgain) {
  ASSERT_EQ(boost->vehicleScr.get(), car);
  boost->NoSEnable();
  // Checked before any frame runs: the press itself takes control and sets throttle and speed.
  EXPECT_FALSE(car->automatic_input);
  EXPECT_FLOAT_EQ(car->input.throttle, 1.f);
  EXPECT_FLOAT_EQ(car->forward_speed_kmh, 100.f);
  // Reads at 2.9 s and 3.05 s enclose the release at three seconds without depending on the exact
  // frame.
  run(2.9);
  EXPECT_FALSE(car->automatic_input);
  run(0.15);
  EXPECT_TRUE(car->automatic_input);
}

TEST_F(BoostTest, ASecondPressDoesNotExtendTheFirstRelease) {
  boost->NoSEnable();
  run(1.0);
  boost->NoSEnable();
  // Now 3.05 s after the first press. Its release came at 3 s, while the one from the second
  // press, made at 1 s, is due at 4 s.
  run(2.05);
  EXPECT_TRUE(car->automatic_input);  // the first release already gave control back
  boost->NoSEnable();  // a boost during the second wait
  // Brings the clock to 4.05 s. The third press alone would hold until about 6.05 s, but the
  // release pending from the second press ends it at 4 s.
  run(1.0);
  EXPECT_TRUE(car->automatic_input);  // ...ended by the second release
}

}  // namespace
}  // namespace offroad::test
