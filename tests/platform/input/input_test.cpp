/*
 * Feeds key, mouse, touch, gamepad and SDL events into the input layer, steps the engine a frame
 * at a time and checks what game code would then read. Events arrive between frames; the next tick
 * turns them into the state for that frame, with down and up marks and mouse movement lasting one
 * frame and held keys lasting until release. The tests therefore go feed, frame, check, and a
 * missing frame() would leave the old key state in place. The control mapping is tested without an
 * engine, from settings alone.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/core.h"
#include "platform/input/input.h"

namespace offroad {
namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() : input(Input::install(engine)) {}
  void frame() { engine.tick(1.0 / 60); }
  // The engine is declared before the reference because members are built in that order and
  // install() needs it.
  Engine engine;
  Input& input;
};

TEST_F(InputTest, KeysAreDownForOneFrameHeldUntilUpAndUpForOneFrame) {
  EXPECT_TRUE(input.key_down("escape"));  // names match without regard to case
  EXPECT_FALSE(input.key_down("Hyperspace"));
  EXPECT_FALSE(input.get_key("Escape"));  // fed between frames, seen from the next one
  frame();
  EXPECT_TRUE(input.get_key_down("Escape"));
  EXPECT_TRUE(input.get_key("Escape"));
  EXPECT_TRUE(input.get_key("Back"));  // the back key
  frame();
  EXPECT_FALSE(input.get_key_down("Escape"));
  EXPECT_TRUE(input.get_key("Escape"));
  input.key_up("Escape");
  frame();
  EXPECT_TRUE(input.get_key_up("Escape"));
  EXPECT_FALSE(input.get_key("Escape"));
  // A tap inside one frame is still seen going down and up.
  input.key_down("Space");
  input.key_up("Space");
  frame();
  EXPECT_TRUE(input.get_key_down("Space"));
  EXPECT_TRUE(input.get_key_up("Space"));
  EXPECT_FALSE(input.get_key("Space"));
}

TEST_F(InputTest, KeyboardAxesRampUpFallBackAndSnapThroughZero) {
  input.key_down("Right");
  engine.run_frames(10);  // 1/6 s at 3 per second
  EXPECT_NEAR(input.get_axis("Horizontal"), 0.5f, 1e-4);
  EXPECT_EQ(input.get_axis_raw("Horizontal"), 1.f);
  // 40 frames at 3 per second would give 2, so this checks the cap at 1.
  engine.run_frames(30);
  EXPECT_EQ(input.get_axis("Horizontal"), 1.f);
  input.key_up("Right");
  input.key_down("A");  // the other way: from 0, not from +1
  frame();
  // One frame moves the axis by 3/60 = 0.05; without the snap it would read about 0.95.
  EXPECT_NEAR(input.get_axis("Horizontal"), -0.05f, 1e-4);
  input.key_up("A");
  engine.run_frames(30);
  EXPECT_EQ(input.get_axis("Horizontal"), 0.f);
  input.key_down("W");
  frame();
  EXPECT_GT(input.get_axis("Vertical"), 0.f);
}

TEST_F(InputTest, StickCountsPastItsDeadZoneAndWinsWhenPushedFurther) {
  input.gamepad_axis("LeftX", 0.1f);
  frame();
  EXPECT_EQ(input.get_axis("Horizontal"), 0.f);
  input.gamepad_axis("LeftX", -1.f);
  input.gamepad_axis("LeftY", -0.6f);  // pushed away from the player: up
  frame();
  EXPECT_FLOAT_EQ(input.get_axis("Horizontal"), -1.f);
  EXPECT_GT(input.get_axis("Vertical"), 0.4f);
  EXPECT_TRUE(input.get_key("Gamepad.LeftStickLeft"));
  EXPECT_TRUE(input.action_held("left"));
  EXPECT_FALSE(input.gamepad_axis("Throttle", 1));
}

TEST_F(InputTest, TiltFollowsTheSteeringKeysUnlessSet) {
  EXPECT_EQ(input.acceleration(), Vec3(0, 0, -1));
  input.key_down("D");
  engine.run_frames(60);
  // The ramp takes a third of a second, so after 60 frames the tilt has settled at full.
  EXPECT_NEAR(input.acceleration().x, 1, 1e-4);
  input.set_acceleration(Vec3(-0.3f, 0, -0.95f));
  // D is still held here, so a value that was set wins over the keys, and it reads back without
  // waiting for a frame.
  EXPECT_EQ(input.acceleration(), Vec3(-0.3f, 0, -0.95f));
}

TEST_F(InputTest, TouchesCarryPhasesAndMovement) {
  input.touch_down(0, {100, 200});
  frame();
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.get_touch(0).phase, TouchPhase::Began);
  input.touch_move(0, {130, 190});
  input.touch_down(1, {900, 900});
  frame();
  ASSERT_EQ(input.touch_count(), 2);
  EXPECT_EQ(input.get_touch(0).phase, TouchPhase::Moved);
  // The delta is the movement since the last frame: 130 - 100 = 30 and 190 - 200 = -10.
  EXPECT_EQ(input.get_touch(0).delta_position, Vec2(30, -10));
  frame();
  EXPECT_EQ(input.get_touch(0).phase, TouchPhase::Stationary);
  input.touch_up(0, {130, 190});
  frame();
  EXPECT_EQ(input.get_touch(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for the frame that reports its end and is gone one frame later;
  // the finger still down moves to index 0 and keeps its id 1.
  frame();
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.get_touch(0).finger_id, 1);
  EXPECT_EQ(input.pointer_events().size(), 0u);
}

TEST_F(InputTest, MouseAxesReportMovementThisFrame) {
  input.mouse_move({100, 100});
  frame();
  input.mouse_move({150, 80});
  input.mouse_wheel({0, 2});
  frame();
  // The pointer moved by (50, -20) with y growing downward, which at 0.1 a pixel gives 5 and, with
  // y flipped, 2.
  EXPECT_FLOAT_EQ(input.get_axis("Mouse X"), 5.f);
  EXPECT_FLOAT_EQ(input.get_axis("Mouse Y"), 2.f);  // up is positive
  EXPECT_FLOAT_EQ(input.get_axis("Mouse ScrollWheel"), 0.2f);
  frame();
  EXPECT_EQ(input.get_axis("Mouse X"), 0.f);
  LogCapture log;
  log.set_forward(false);
  EXPECT_EQ(input.get_axis("Fire1"), 0.f);
  EXPECT_TRUE(log.contains("Input axis \"Fire1\" is not set up"));
}

TEST_F(InputTest, SdlEventsFeedKeysMouseFingersAndWindowSize) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LEFT;
  input.handle_sdl_event(e);
  e.key.repeat = 1;  // auto-repeat is not a new press
  input.handle_sdl_event(e);
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 1280;
  resize.window.data2 = 720;
  input.handle_sdl_event(resize);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // SDL finger ids can be large numbers; the input layer hands out small ones, so this first
  // finger becomes 0.
  finger.tfinger.fingerId = 987654321;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  input.handle_sdl_event(finger);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;
  click.button.y = 20;
  input.handle_sdl_event(click);
  click.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a finger: not a second pointer
  click.type = SDL_MOUSEBUTTONUP;
  input.handle_sdl_event(click);
  frame();
  EXPECT_TRUE(input.get_key_down("Left"));
  EXPECT_EQ(input.screen_size(), Vec2(1280, 720));
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.get_touch(0).finger_id, 0);
  // SDL gives finger positions as fractions of the window, so the resize above must come first:
  // 0.5 * 1280 = 640 and 0.25 * 720 = 180.
  EXPECT_EQ(input.get_touch(0).position, Vec2(640, 180));
  EXPECT_TRUE(input.get_mouse_button_down(0));
  ASSERT_EQ(input.pointer_events().size(), 2u);  // the finger down and the mouse down
  EXPECT_EQ(input.pointer_events()[0].phase, PointerPhase::Down);
  EXPECT_EQ(input.pointer_events()[1].pointer_id, -1);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.handle_sdl_event(focus);
  // Losing focus releases held keys and cancels touches, since their real release may never reach
  // this window.
  frame();
  EXPECT_TRUE(input.get_key_up("Left"));
  EXPECT_FALSE(input.any_key());
  EXPECT_EQ(input.get_touch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, ActionsComeFromKeyboardAndGamepadAlike) {
  input.key_down("Gamepad.A");
  frame();
  EXPECT_TRUE(input.action_down("gas"));
  input.key_down("W");
  // W goes down before the gamepad button comes up within the same frame, so the action is never
  // without a key.
  input.key_up("Gamepad.A");
  frame();
  EXPECT_TRUE(input.action_held("gas"));
  EXPECT_FALSE(input.action_up("gas"));  // W still holds it
  input.key_up("W");
  frame();
  EXPECT_TRUE(input.action_up("gas"));
}

TEST(ControlMappingTest, SettingsReplaceTheDefaultsPerDevice) {
  Settings settings(nlohmann::json::parse(R"({"controls": {
      "keyboard": {"gas": ["I", "Nope"], "camera": ["C"]},
      "gamepad": {"brake": ["LeftShoulder"], "boost": "Y"}}})"));
  LogCapture log;
  log.set_forward(false);
  ControlMapping m = ControlMapping::from_settings(settings);
  // Only the keyboard half is replaced: "Nope" is dropped, "I" stays, and the gamepad keys keep
  // their defaults.
  EXPECT_EQ(m.keys_for("gas"), (std::vector<std::string>{"I", "Gamepad.RightTrigger", "Gamepad.A"}));
  EXPECT_EQ(m.keys_for("brake"), (std::vector<std::string>{"Down", "S", "Gamepad.LeftShoulder"}));
  EXPECT_EQ(m.keys_for("camera"), (std::vector<std::string>{"C"}));
  EXPECT_EQ(m.keys_for("boost"), ControlMapping().keys_for("boost"));  // a malformed entry keeps the default
  EXPECT_TRUE(log.contains("controls.keyboard.gas: no key is called \"Nope\""));
  EXPECT_TRUE(log.contains("controls.gamepad.boost should be a list"));
  EXPECT_EQ(ControlMapping().keys_for("pause"), (std::vector<std::string>{"Escape", "P", "Gamepad.Start"}));
}

}  // namespace
}  // namespace offroad
