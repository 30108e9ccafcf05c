/*
 * Follows touches, mouse events and clicks made by code from the input service through the UI
 * system to the buttons, triggers and scroll areas that receive them. Events are queued and then
 * handled in order when a frame runs, so several can share one frame. What arrives is read from
 * the list of calls the probe bindings record, which makes the order of press, release and click
 * part of each expectation. Code clicks act without a frame and return an empty string or the
 * reason for a refusal.
 */
#include "ui_test_scene.h"

namespace offroad::test {
namespace {

using Calls = std::vector<std::string>;

class Routing : public UiTest {
 protected:
  Routing() : root(canvas()) {}
  // Down and up are queued before a single frame, so a tap shorter than a frame must still give
  // press, release and click.
  void tap(int finger, Vec2 canvas_point) {
    input->touch_down(finger, screen(canvas_point));
    input->touch_up(finger, screen(canvas_point));
    frame();
  }
  GameObject& root;
};

TEST_F(Routing, TapOnAButtonRunsItsBindingsInOrder) {
  Button& b = button("Play", root, {0, 0});
  b.on_press = {bind_probe("HitInt", 1)};
  b.on_release = {bind_probe("HitInt", 2)};
  b.on_click = {bind_probe("Hit"), bind_probe("HitString", std::string("again"))};
  int listener_calls = 0;
  b.add_click_listener([&] { ++listener_calls; });
  // The button reaches 100 units sideways and 50 up or down from its centre, so this point is
  // inside.
  tap(0, {50, 20});  // on the button's label area, away from its centre
  EXPECT_EQ(calls, (Calls{"P.HitInt(1)", "P.HitInt(2)", "P.Hit", "P.HitString(again)"}));
  EXPECT_EQ(listener_calls, 1);
}

TEST_F(Routing, AClickNeedsDownAndUpOnTheSameElement) {
  Button& a = button("A", root, {-300, 0});
  Button& b = button("B", root, {300, 0});
  a.on_click = {bind_probe("HitInt", 1)};
  a.on_release = {bind_probe("HitInt", 10)};
  b.on_click = {bind_probe("HitInt", 2)};
  input->mouse_button_down(0, screen({-300, 0}));
  // This frame lets A take the press before the mouse leaves; the move and the lift then arrive
  // together in the next one.
  frame();
  input->mouse_move(screen({300, 0}));
  input->mouse_button_up(0, screen({300, 0}));
  frame();
  // A lets go (its release runs) but neither is clicked.
  EXPECT_EQ(calls, (Calls{"P.HitInt(10)"}));
}

TEST_F(Routing, InactiveOrLockedButtonsNeverReceive) {
  Button& b = button("B", root, {0, 0});
  b.on_click = {bind_probe("Hit")};
  b.on_press = {bind_probe("HitInt", 1)};
  b.set_interactable(false);
  tap(0, {0, 0});
  EXPECT_EQ(ui->click(b.game_object()), "object is not interactable");
  b.set_interactable(true);
  GameObject& group_holder = b.game_object();
  // The group sits on the button's own object and locks it although the button itself is
  // interactable again.
  group_holder.add_component<CanvasGroup>()->interactable = false;
  EXPECT_EQ(ui->click(b.game_object()), "object is not interactable");
  group_holder.get_component<CanvasGroup>()->interactable = true;
  b.game_object().set_active(false);
  tap(0, {0, 0});
  EXPECT_EQ(ui->click(b.game_object()), "object is inactive");
  // Taps and code clicks alike were turned away, so not even the press binding ran.
  EXPECT_TRUE(calls.empty());
  b.game_object().set_active(true);
  EXPECT_EQ(ui->click(b.game_object()), "");
  // A code click goes through the press as well, so handlers see the same order as with a finger.
  EXPECT_EQ(calls, (Calls{"P.HitInt(1)", "P.Hit"}));
}

TEST_F(Routing, HoldButtonsUnderTwoFingersPressAndReleaseIndependently) {
  Button& gas = button("Gas", root, {700, -300});
  gas.on_press = {bind_probe("HitString", std::string("gas down"))};
  gas.on_release = {bind_probe("HitString", std::string("gas up"))};
  GameObject& wheel = element("Wheel", root, {-700, -300}, {300, 300});
  auto* trigger = wheel.add_component<EventTrigger>();
  // With the threshold off, even the later step of 10 pixels is passed on as a drag.
  trigger->use_drag_threshold = false;
  trigger->pointer_down = {bind_probe("HitString", std::string("wheel down"))};
  // The two moves go from -700 to -660 and on to -650, giving 40 and then 10. The second also
  // moves 10 down, which does not show in the value.
  trigger->drag = {bind_probe("HitFloat")};  // gets the horizontal movement in pixels
  trigger->pointer_up = {bind_probe("HitString", std::string("wheel up"))};

  input->touch_down(0, screen({700, -300}));   // gas
  frame();
  input->touch_down(1, screen({-700, -300}));  // then the wheel, gas still held
  input->touch_move(1, screen({-660, -300}));
  frame();
  EXPECT_TRUE(gas.is_pressed());
  // Lifting one finger must release the button that finger holds and leave the wheel's drag
  // running.
  input->touch_up(0, screen({700, -300}));     // gas lifted while steering
  input->touch_move(1, screen({-650, -310}));
  frame();
  input->touch_up(1, screen({-650, -310}));
  frame();
  EXPECT_EQ(calls, (Calls{"P.HitString(gas down)", "P.HitString(wheel down)", "P.HitFloat(40.000)",
                          "P.HitString(gas up)", "P.HitFloat(10.000)", "P.HitString(wheel up)"}));
  EXPECT_FALSE(gas.is_pressed());
}

TEST_F(Routing, AFingerSlidingOffAHoldButtonStillReleasesIt) {
  Button& brake = button("Brake", root, {0, 0});
  brake.on_press = {bind_probe("HitInt", 1)};
  brake.on_release = {bind_probe("HitInt", 0)};
  input->touch_down(3, screen({0, 0}));
  input->touch_move(3, screen({600, 300}));
  frame();
  // The finger is already far outside, but the press belongs to the element where it began until
  // the finger is lifted.
  EXPECT_TRUE(brake.is_pressed());
  input->touch_up(3, screen({600, 300}));
  frame();
  EXPECT_EQ(calls, (Calls{"P.HitInt(1)", "P.HitInt(0)"}));
}

TEST_F(Routing, HidingAHeldButtonLetsItGo) {
  Button& left = button("Left", root, {0, 0});
  left.on_press = {bind_probe("HitInt", -1)};
  left.on_release = {bind_probe("HitInt", 0)};
  input->touch_down(0, screen({0, 0}));
  frame();
  left.game_object().set_active(false);  // the steering scheme changes under the finger
  // No frame has run since the object was hidden, so the release comes from deactivation itself.
  // Without it a held control would stay on with nothing left to let it go.
  EXPECT_EQ(calls, (Calls{"P.HitInt(-1)", "P.HitInt(0)"}));
  input->touch_up(0, screen({0, 0}));
  frame();
  // The finger's real lift must not release the button a second time.
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Routing, DraggingInsideAScrollAreaCancelsTheButtonUnderTheFinger) {
  GameObject& view = element("View", root, {0, 0}, {400, 200});
  view.add_component<RectMask2D>();
  auto* scroll = view.add_component<ScrollRect>();
  GameObject& content = element("Content", view, {0, 0}, {1200, 200});
  scroll->content = Handle<RectTransform>(content.get_component<RectTransform>());
  scroll->vertical = false;
  scroll->inertia = false;
  Button& item = button("Item", content, {0, 0}, {100, 100});
  item.on_click = {bind_probe("Hit")};
  item.on_release = {bind_probe("HitInt", 0)};
  frame();
  input->touch_down(0, screen({0, 0}));
  frame();
  // Once this move becomes a drag, the scroll area takes the finger over. The button gets its
  // release, so it does not stay pressed, but loses its click.
  input->touch_move(0, screen({-150, 0}));
  frame();
  input->touch_up(0, screen({-150, 0}));
  frame();
  EXPECT_EQ(calls, (Calls{"P.HitInt(0)"}));  // let go, never clicked
  // Content of 1200 in a view of 400 may shift 400 either way from the centre, so -150 is followed
  // one to one.
  EXPECT_NEAR(content.get_component<RectTransform>()->anchored_position.x, -150, 1e-3);
}

TEST_F(Routing, PointerHandlersBubbleUpToTheFirstReceiver) {
  Button& b = button("B", root, {0, 0});
  b.on_click = {bind_probe("Hit")};
  GameObject& label = element("Label", b.game_object(), {0, 0}, {50, 20});
  label.add_component<Text>()->text = "Play";
  // The label is what the ray hits, yet it has no handler, so the tap climbs to the button above
  // it.
  EXPECT_EQ(ui->raycast(screen({0, 0})), &label);
  tap(0, {0, 0});
  EXPECT_EQ(calls, (Calls{"P.Hit"}));
}

TEST_F(Routing, TheMouseHighlightsWhatItIsOver) {
  Button& b = button("B", root, {0, 0});
  input->mouse_move(screen({0, 0}));
  frame();
  EXPECT_EQ(b.state(), Selectable::State::Highlighted);
  input->mouse_button_down(0, screen({0, 0}));
  frame();
  EXPECT_EQ(b.state(), Selectable::State::Pressed);
  input->mouse_button_up(0, screen({0, 0}));
  input->mouse_move(screen({500, 0}));
  frame();
  EXPECT_EQ(b.state(), Selectable::State::Normal);
  // The state changes at once but the tint fades toward it, so the colour is compared after the
  // fade is over.
  engine.run_frames(8);  // past the fade
  EXPECT_EQ(b.graphic()->tint(), b.normal_color);
  b.set_interactable(false);
  frame();
  EXPECT_EQ(b.state(), Selectable::State::Disabled);
}

TEST_F(Routing, CodeCanPressReleaseAndClickWhereAFingerCould) {
  Button& b = button("B", root, {0, 0});
  b.on_press = {bind_probe("HitInt", 1)};
  b.on_release = {bind_probe("HitInt", 0)};
  b.on_click = {bind_probe("Hit")};
  GameObject& o = b.game_object();
  EXPECT_EQ(ui->release(o), "object is not pressed");
  EXPECT_EQ(ui->press(o), "");
  EXPECT_EQ(ui->press(o), "object is already pressed");
  EXPECT_TRUE(ui->is_pressed_by_code(o));
  EXPECT_EQ(ui->release(o), "");
  // The refused release and the repeated press left no trace. Releasing by code completes the
  // click, so it comes last.
  EXPECT_EQ(calls, (Calls{"P.HitInt(1)", "P.HitInt(0)", "P.Hit"}));

  GameObject& overlay = element("Overlay", root, {0, 0}, {1920, 1080});  // a blocking overlay
  EXPECT_EQ(ui->click(o), "object is covered by Canvas/Overlay");
  overlay.set_active(false);
  // Half the screen is 960 units wide, so 3000 lies well beyond its edge.
  b.get_component<RectTransform>()->anchored_position = {3000, 0};
  EXPECT_EQ(ui->click(o), "object is off screen");
  GameObject& plain = element("Plain", root, {0, 0}, {10, 10});
  EXPECT_EQ(ui->click(plain), "nothing on the object reacts to a pointer (no button, toggle, slider or event trigger)");
  GameObject& loose = engine.create_object("Loose");
  loose.add_component<Button>();
  EXPECT_EQ(ui->click(loose), "object is not on a canvas");
  root.get_component<Canvas>()->set_enabled(false);
  // This element was refused before for having no handler; the disabled canvas is now the reason
  // given, so that check comes first.
  EXPECT_EQ(ui->click(plain), "its canvas Canvas is disabled");
}

TEST_F(Routing, AFailingOperationIsLoggedAndTheNextBindingStillRuns) {
  LogCapture log;
  log.set_forward(false);
  Button& b = button("B", root, {0, 0});
  // The first binding names an unknown operation and the second passes text where an integer is
  // needed. Both fail when called, and the click still counts as delivered.
  b.on_click = {bind_probe("NoSuchOperation"), bind_probe("HitInt", std::string("seven")), bind_probe("Hit")};
  EXPECT_EQ(ui->click(b.game_object()), "");
  EXPECT_EQ(calls, (Calls{"P.Hit"}));
  EXPECT_TRUE(log.contains("Probe has no operation NoSuchOperation"));
  EXPECT_TRUE(log.contains("Probe.HitInt: expected an integer"));
}

}  // namespace
}  // namespace offroad::test
