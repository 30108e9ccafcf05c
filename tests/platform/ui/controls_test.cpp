/*
 * Drives sliders, toggles, toggle groups, scroll areas and scrollbars through simulated touches,
 * code clicks and direct setters, then checks their state and the calls their bindings record.
 * Touches are queued on the input service and take effect when a frame runs, while setters and
 * code clicks are checked straight away. The control scenes hang their elements under one shared
 * root canvas, and probe bindings append to one list of calls, so the order of notifications is
 * tested along with their content. Two tests on the image fill and one on the shared slider axis
 * check the arithmetic beneath the controls.
 */
#include "ui_test_scene.h"

namespace offroad::test {
namespace {

using Calls = std::vector<std::string>;

TEST(ImageFill, AmountStaysWithinZeroAndOne) {
  Image image;
  for (auto [set, expected] : std::vector<std::pair<float, float>>{{0.4f, 0.4f}, {1.5f, 1.f}, {-0.2f, 0.f}, {1.f, 1.f}}) {
    image.set_fill_amount(set);
    EXPECT_FLOAT_EQ(image.fill_amount(), expected) << set;
  }
  // A loading bar growing by 0.002 a frame ends at exactly 1 and stays there.
  image.set_fill_amount(0);
  int frames = 0;
  // The exact comparison with 1 is deliberate: summing 0.002 gathers rounding error, and the clamp
  // is what turns the last overshoot into exactly 1. The cap of 1000 frames keeps a broken clamp
  // from hanging the test.
  while (image.fill_amount() != 1.f && frames < 1000) {
    image.set_fill_amount(image.fill_amount() + 0.002f);
    ++frames;
  }
  // 1 / 0.002 is 500 steps; rounding in the running sum may cost or save one.
  EXPECT_NEAR(frames, 500, 1);
  image.set_fill_amount(image.fill_amount() + 0.002f);
  EXPECT_EQ(image.fill_amount(), 1.f);
}

TEST_F(UiTest, ImageFillFromASceneValueIsClampedToo) {
  GameObject& o = engine.create_object("Bar");
  auto* image = o.add_component<Image>();
  // Scene values reach the component through its registered field and not through a direct call in
  // the test, so the limit has to hold on that route as well: 3.5 must come out as 1.
  const FieldInfo* field = engine.registry().find("Image")->find_field("fill_amount");
  struct NoPaths : FieldReader {
    // A number refers to no object, so this reader can answer every lookup with null.
    GameObject* resolve_object(std::string_view) const override { return nullptr; }
  } reader;
  field->read(*image, 3.5, reader);
  EXPECT_EQ(image->fill_amount(), 1.f);
}

class Controls : public UiTest {
 protected:
  Controls() : root(canvas()) {}
  // A 1000-unit slider across the screen centre with a fill and a handle.
  Slider& slider() {
    // Centred and 1000 wide, the track runs from x -500 to 500, so a canvas x maps to the fraction
    // (x + 500) / 1000.
    GameObject& s = element("Volume", root, {0, 0}, {1000, 40});
    auto* slider = s.add_component<Slider>();
    GameObject& fill = element("Fill", s, {0, 0}, {0, 0});
    // Stretched with no size of its own, the fill takes its extent from its anchors, which the
    // slider moves.
    fill.get_component<RectTransform>()->stretch();
    // Made without the element builder because this holder needs a rectangle but no image.
    GameObject& area = engine.create_object("HandleArea", &s);
    area.add_component<RectTransform>()->stretch();
    GameObject& handle = element("Handle", area, {0, 0}, {40, 40});
    slider->fill_rect = Handle<RectTransform>(fill.get_component<RectTransform>());
    slider->handle_rect = Handle<RectTransform>(handle.get_component<RectTransform>());
    return *slider;
  }
  GameObject& root;
};

TEST_F(Controls, SliderPassesItsValueToBindingsAndMovesItsFillAndHandle) {
  Slider& s = slider();
  // A binding without an argument receives the slider's new value; one with an argument receives
  // that argument whatever the value is. Setting 0.6 therefore gives 0.600, the slider's object
  // and a fixed 0.250, in list order.
  s.on_value_changed = {bind_probe("HitFloat"), bind_probe("HitObject", Handle<GameObject>(&s.game_object())),
                        bind_probe("HitFloat", 0.25f)};
  s.set_value(0.6f);
  EXPECT_EQ(calls, (Calls{"P.HitFloat(0.600)", "P.HitObject(Volume)", "P.HitFloat(0.250)"}));
  EXPECT_FLOAT_EQ(s.fill_rect->anchor_max.x, 0.6f);
  EXPECT_FLOAT_EQ(s.handle_rect->anchor_min.x, 0.6f);
  calls.clear();
  s.set_value(0.6f);           // no change, no call
  s.set_value_without_notify(0.1f);
  s.set_value(7);              // clamped to the maximum
  // Three setters ran since the list was cleared, yet just one round of calls is expected, with
  // the value already limited to 1.
  EXPECT_EQ(calls, (Calls{"P.HitFloat(1.000)", "P.HitObject(Volume)", "P.HitFloat(0.250)"}));
  s.max_value = 10;
  s.whole_numbers = true;
  // With whole numbers on and the maximum raised to 10, 3.4 is rounded to 3 and not cut to the old
  // maximum of 1.
  s.set_value(3.4f);
  EXPECT_FLOAT_EQ(s.value(), 3.f);
}

TEST_F(Controls, DraggingASliderFollowsTheFinger) {
  Slider& s = slider();
  s.on_value_changed = {bind_probe("HitFloat")};
  input->touch_down(0, screen({-250, 0}));  // a quarter of the way along
  frame();
  EXPECT_NEAR(s.value(), 0.25f, 1e-4);
  input->touch_move(0, screen({2000, 0}));  // far past the end
  // The move and the lift are queued together and handled in one frame. The jump from 0.25 to the
  // end must still be reported, and once, not once for each event.
  input->touch_up(0, screen({2000, 0}));
  frame();
  EXPECT_FLOAT_EQ(s.value(), 1.f);
  EXPECT_EQ(calls, (Calls{"P.HitFloat(0.250)", "P.HitFloat(1.000)"}));
  // A locked slider does not move.
  s.set_interactable(false);
  // A press at the centre would set 0.5 if the lock were ignored.
  input->touch_down(0, screen({0, 0}));
  input->touch_up(0, screen({0, 0}));
  frame();
  EXPECT_FLOAT_EQ(s.value(), 1.f);
}

TEST_F(Controls, ToggleFlipsOnClickAndPassesItsState) {
  Toggle& t = button<Toggle>("Music", root, {0, 0});
  GameObject& check = element("Check", t.game_object(), {0, 0}, {20, 20});
  // The check mark is tied to the on state: turning the toggle off brings its alpha multiplier to
  // 0 while its object stays active.
  t.graphic_on = Handle<Graphic>(check.get_component<Image>());
  t.on_value_changed = {bind_probe("HitBool")};
  EXPECT_TRUE(t.is_on());
  // An empty string means the click was delivered; a refusal comes back as the reason in words.
  EXPECT_EQ(ui->click(t.game_object()), "");
  EXPECT_FALSE(t.is_on());
  EXPECT_EQ(check.get_component<Image>()->alpha_multiplier(), 0.f);
  t.set_is_on(true);
  t.set_is_on_without_notify(false);
  // Two entries for three changes: the click and the plain setter notify, the quiet setter does
  // not.
  EXPECT_EQ(calls, (Calls{"P.HitBool(false)", "P.HitBool(true)"}));
}

TEST_F(Controls, ToggleGroupKeepsOneOn) {
  GameObject& holder = engine.create_object("Group", &root);
  auto* group = holder.add_component<ToggleGroup>();
  Toggle& a = button<Toggle>("A", root, {-300, 0});
  Toggle& b = button<Toggle>("B", root, {300, 0});
  // B is turned off before it joins the group, so the group starts with A as its single toggle on.
  b.set_is_on_without_notify(false);
  a.group = b.group = Handle<ToggleGroup>(group);
  a.on_value_changed = {bind_probe("HitString", std::string("a changed"))};
  b.on_value_changed = {bind_probe("HitBool")};
  ui->click(b.game_object());
  EXPECT_TRUE(b.is_on());
  EXPECT_FALSE(a.is_on());
  // Turning B on makes the group turn A off, and A's notice comes first. A handler for B can thus
  // count on A having been told already.
  EXPECT_EQ(calls, (Calls{"P.HitString(a changed)", "P.HitBool(true)"}));
  ui->click(b.game_object());  // the last one on stays on
  EXPECT_TRUE(b.is_on());
  group->allow_switch_off = true;
  // The same click that was refused a moment ago now turns B off, leaving the group with none on.
  ui->click(b.game_object());
  EXPECT_FALSE(b.is_on());
}

TEST_F(Controls, ScrollAreaAndScrollbarStayInStep) {
  GameObject& view = element("View", root, {0, 0}, {400, 200});
  view.add_component<RectMask2D>();
  auto* scroll = view.add_component<ScrollRect>();
  scroll->vertical = false;
  scroll->movement_type = MovementType::Clamped;
  scroll->inertia = false;
  GameObject& content = element("Content", view, {0, 0}, {1200, 200});
  auto* content_rt = content.get_component<RectTransform>();
  // Anchor and pivot both sit on the left edge, so the content's x is its scroll offset: 0 at the
  // start and 400 - 1200 = -800 at the end.
  content_rt->set_anchor({0, 0.5f});
  content_rt->pivot = {0, 0.5f};
  scroll->content = Handle<RectTransform>(content_rt);
  GameObject& bar_object = element("Bar", root, {0, -200}, {400, 20});
  auto* bar = bar_object.add_component<Scrollbar>();
  GameObject& handle = element("Handle", bar_object, {0, 0}, {0, 0});
  handle.get_component<RectTransform>()->stretch();
  bar->handle_rect = Handle<RectTransform>(handle.get_component<RectTransform>());
  scroll->horizontal_scrollbar = Handle<Scrollbar>(bar);
  scroll->on_value_changed = {bind_probe("Hit")};
  frame();
  EXPECT_NEAR(scroll->horizontal_normalized_position(), 0, 1e-4);
  // The bar's handle covers the visible share of the content, 400 of 1200 or one third.
  EXPECT_NEAR(bar->size(), 400.f / 1200.f, 1e-4);

  bar->set_value(0.5f);  // the scrollbar moves the content
  // Read before the next frame, so the bar has to move the content at once: half of the 800 units
  // of travel is -400.
  EXPECT_NEAR(content_rt->anchored_position.x, -400, 1e-3);
  frame();
  // Content and bar each follow the other, but one change must be reported once and not echoed
  // back.
  EXPECT_EQ(calls, (Calls{"P.Hit"}));

  // Dragging far to the left stops at the end of the content.
  input->touch_down(0, screen({0, 0}));
  input->touch_move(0, screen({-1500, 0}));
  frame();
  input->touch_up(0, screen({-1500, 0}));
  frame();
  EXPECT_NEAR(scroll->horizontal_normalized_position(), 1, 1e-4);
  EXPECT_NEAR(bar->value(), 1, 1e-4);
  EXPECT_NEAR(content_rt->anchored_position.x, -800, 1e-3);
}

TEST_F(Controls, ElasticContentSpringsBackAfterAPull) {
  GameObject& view = element("View", root, {0, 0}, {400, 200});
  auto* scroll = view.add_component<ScrollRect>();
  scroll->vertical = false;
  // Content as wide as its view has no room to scroll, so its resting place is 0 and any offset is
  // a pull beyond the edge.
  GameObject& content = element("Content", view, {0, 0}, {400, 200});
  scroll->content = Handle<RectTransform>(content.get_component<RectTransform>());
  frame();
  input->touch_down(0, screen({0, 0}));
  input->touch_move(0, screen({300, 0}));
  frame();
  float pulled = content.get_component<RectTransform>()->anchored_position.x;
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 300);  // resists the pull
  input->touch_up(0, screen({300, 0}));
  // Enough frames for the spring to settle within 0.01 of the edge.
  engine.run_frames(60);
  EXPECT_NEAR(content.get_component<RectTransform>()->anchored_position.x, 0, 0.01);
}

TEST_F(Controls, ScrollbarTrackPressPagesTowardThePointer) {
  GameObject& bar_object = element("Bar", root, {0, 0}, {1000, 20});
  auto* bar = bar_object.add_component<Scrollbar>();
  GameObject& handle = element("Handle", bar_object, {0, 0}, {0, 0});
  handle.get_component<RectTransform>()->stretch();
  bar->handle_rect = Handle<RectTransform>(handle.get_component<RectTransform>());
  bar->set_size(0.25f);
  // This point is 0.9 of the way along the track. The bar moves by one page, its size of 0.25, and
  // does not jump to the finger.
  input->touch_down(0, screen({400, 0}));
  input->touch_up(0, screen({400, 0}));
  frame();
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  bar->number_of_steps = 3;
  // Three steps allow 0, 0.5 and 1; 0.3 is nearer to 0.5 than to 0.
  bar->set_value(0.3f);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
}

}  // namespace
}  // namespace offroad::test

namespace offroad::test {
namespace {

// Sliders and scrollbars read a finger the same way: along their direction, backwards for
// right-to-left and top-to-bottom, and with a handle's share of the track taken off.
TEST_F(UiTest, SliderAxisReadsAPointerAlongEachDirection) {
  GameObject& wide = element("Wide", canvas(), {0, 0}, {1000, 40});
  GameObject& tall = element("Tall", canvas(), {0, 0}, {40, 800});
  struct Case {
    SliderDirection direction;
    GameObject* track;
    Vec2 at;
    float handle;
    float expected;
  };
  // Without a handle the fraction is the distance from the low end over the length, as in (-250 +
  // 500) / 1000 = 0.25, and reversed directions take 1 minus that. A handle of share h gives
  // (fraction - h / 2) / (1 - h): with h = 0.5, a raw 0.25 becomes 0 and a raw 0.5 stays 0.5.
  const Case cases[] = {
      {SliderDirection::LeftToRight, &wide, {-250, 0}, 0, 0.25f},
      {SliderDirection::RightToLeft, &wide, {-250, 0}, 0, 0.75f},
      {SliderDirection::BottomToTop, &tall, {0, -200}, 0, 0.25f},
      {SliderDirection::TopToBottom, &tall, {0, -200}, 0, 0.75f},
      {SliderDirection::LeftToRight, &wide, {0, 0}, 0.5f, 0.5f},      // handle centred: the middle
      {SliderDirection::LeftToRight, &wide, {-250, 0}, 0.5f, 0.f},    // handle's left edge at the start
  };
  for (const Case& c : cases) {
    auto fraction = SliderAxis{c.direction}.pointer_fraction(*c.track, screen(c.at), {0, 0}, c.handle);
    ASSERT_TRUE(fraction);
    EXPECT_NEAR(*fraction, c.expected, 1e-4) << static_cast<int>(c.direction) << " handle " << c.handle;
  }
  // A track of zero width has no length to divide by, so the answer is empty and not a number.
  GameObject& flat = element("Flat", canvas(), {0, 0}, {0, 40});
  EXPECT_FALSE(SliderAxis{}.pointer_fraction(flat, screen({0, 0})));
}

}  // namespace
}  // namespace offroad::test
