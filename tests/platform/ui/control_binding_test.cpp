/*
 * Checks that keys and gamepad axes work the on-screen buttons through ControlBinding, which links
 * a button to an action by name. The tests feed raw input, run a frame so that it takes effect,
 * and then read the button's state or the recorded calls. Since a key drives the button's own
 * press, release and click events, the expected lists also fix their order.
 */
#include "ui_test_scene.h"

#include "platform/input/control_binding.h"

namespace offroad::test {
namespace {

using Calls = std::vector<std::string>;

class KeyControls : public UiTest {
 protected:
  KeyControls() : root(canvas()) {}
  // Each event records the button's name and its own kind, so one list shows how several controls
  // interleave.
  Button& control(const std::string& name, const std::string& action, Vec2 at) {
    Button& b = button(name, root, at);
    b.game_object().add_component<ControlBinding>()->action = action;
    b.on_press = {bind_probe("HitString", name + " down")};
    b.on_release = {bind_probe("HitString", name + " up")};
    b.on_click = {bind_probe("HitString", name + " click")};
    return b;
  }
  GameObject& root;
};

TEST_F(KeyControls, HeldKeysHoldTheOnScreenControls) {
  control("Gas", "gas", {600, -300});
  control("Left", "left", {-600, -300});
  input->key_down("Up");
  frame();
  input->key_down("A");  // left, while the gas is held
  frame();
  // An extra frame with both keys held must add no second "down".
  frame();
  input->key_up("Up");
  frame();
  input->key_up("A");
  frame();
  EXPECT_EQ(calls, (Calls{"P.HitString(Gas down)", "P.HitString(Left down)", "P.HitString(Gas up)", "P.HitString(Gas click)",
                          "P.HitString(Left up)", "P.HitString(Left click)"}));
}

TEST_F(KeyControls, GamepadPressesTheSameControls) {
  Button& brake = control("Brake", "brake", {0, 0});
  // 0.9 counts as pressed and 0.1 as let go, so the axis need not return to zero.
  input->gamepad_axis("LeftTrigger", 0.9f);
  frame();
  EXPECT_TRUE(brake.is_pressed());
  input->gamepad_axis("LeftTrigger", 0.1f);
  frame();
  EXPECT_FALSE(brake.is_pressed());
}

TEST_F(KeyControls, HiddenOrLockedControlsIgnoreTheirKeys) {
  Button& boost = control("Boost", "boost", {0, 0});
  boost.game_object().set_active(false);
  input->key_down("LeftShift");
  frame();
  EXPECT_TRUE(calls.empty());
  boost.game_object().set_active(true);  // shown while the key is still held: pressed now
  frame();
  EXPECT_EQ(calls, (Calls{"P.HitString(Boost down)"}));
  boost.game_object().set_active(false);  // hidden while held: let go
  frame();
  // Hiding a held control gives "up" without a click, and releasing the key afterwards adds
  // nothing, so the count stays at 2.
  EXPECT_EQ(calls.back(), "P.HitString(Boost up)");
  input->key_up("LeftShift");
  frame();
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(KeyControls, ControlsMadeOrUnboundLaterAnswerTheirKeys) {
  input->key_down("Up");
  frame();  // no control yet
  Button& gas = control("Gas", "gas", {600, -300});  // the driving panel comes up
  frame();
  EXPECT_TRUE(gas.is_pressed());
  // Only the binding goes and the button stays, so this release, unlike that of a hidden control,
  // ends in a click.
  engine.destroy(gas.game_object().get_component<ControlBinding>());  // the key is unbound
  frame();
  frame();
  EXPECT_FALSE(gas.is_pressed());
  EXPECT_EQ(calls, (Calls{"P.HitString(Gas down)", "P.HitString(Gas up)", "P.HitString(Gas click)"}));
}

TEST_F(KeyControls, PauseIsAClickWhenTheKeyGoesDown) {
  control("Pause", "pause", {800, 450});
  input->key_down("Escape");
  frame();
  frame();
  frame();
  input->key_up("Escape");
  frame();
  // Three frames of holding and the release of the key give one down, up and click in all: holding
  // does not repeat the pause.
  EXPECT_EQ(calls, (Calls{"P.HitString(Pause down)", "P.HitString(Pause up)", "P.HitString(Pause click)"}));
}

}  // namespace
}  // namespace offroad::test
