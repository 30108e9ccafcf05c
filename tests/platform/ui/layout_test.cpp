#include "ui_test_scene.h"

namespace offroad::test {
namespace {

TEST(CanvasScale, BlendsWidthAndHeightRatios) {
  Canvas c;
  EXPECT_FLOAT_EQ(c.scale_factor_for({1920, 1080}), 1.f);
  EXPECT_FLOAT_EQ(c.scale_factor_for({960, 540}), 0.5f);
  // A wider window than 16:9: halfway (in log space) between the width and height ratios.
  EXPECT_NEAR(c.scale_factor_for({2560, 1080}), std::sqrt(2560.f / 1920.f), 1e-5);
  c.match_width_or_height = 1;
  EXPECT_FLOAT_EQ(c.scale_factor_for({2560, 1080}), 1.f);
  c.scale_mode = CanvasScaleMode::ConstantPixelSize;
  c.scale_factor = 2;
  EXPECT_FLOAT_EQ(c.scale_factor_for({640, 480}), 2.f);
}

TEST_F(UiTest, AnchorsPivotAndOffsetPlaceElementsOnScreen) {
  GameObject& root = canvas();
  GameObject& a = element("A", root, {100, 50}, {200, 100});
  EXPECT_EQ(a.get_component<RectTransform>()->screen_rect(), (ScreenRect{960, 440, 200, 100}));

  // Bottom-left anchored, pivot at its own bottom-left corner.
  GameObject& b = element("B", root, {10, 20}, {300, 60});
  auto* rb = b.get_component<RectTransform>();
  rb->set_anchor({0, 0});
  rb->pivot = {0, 0};
  EXPECT_EQ(rb->screen_rect(), (ScreenRect{10, 1080 - 20 - 60, 300, 60}));

  // Stretched over its parent with a 20-unit margin, then the parent is scaled by 2.
  GameObject& c = engine.create_object("C", &a);
  auto* rc = c.add_component<RectTransform>();
  rc->stretch();
  rc->size_delta = {-40, -40};
  EXPECT_EQ(rc->screen_rect(), (ScreenRect{980, 460, 160, 60}));
  a.transform().set_local_scale({2, 2, 1});
  EXPECT_EQ(rc->screen_rect(), (ScreenRect{900, 430, 320, 120}));
}

TEST_F(UiTest, LayoutFollowsTheWindowSize) {
  GameObject& root = canvas();
  GameObject& a = element("A", root, {480, 270}, {192, 108});
  input->set_screen_size({960, 540});  // half the reference: everything halves
  EXPECT_EQ(a.get_component<RectTransform>()->screen_rect(), (ScreenRect{672, 108, 96, 54}));
}

TEST_F(UiTest, ScreenPointsMapIntoElementSpaceAndCanvasPositionsMoveElements) {
  GameObject& root = canvas();
  GameObject& a = element("A", root, {100, 0}, {200, 100});
  auto* rt = a.get_component<RectTransform>();
  Vec2 local;
  ASSERT_TRUE(rt->screen_to_local({960, 540}, local));  // the screen centre, left of A's pivot
  EXPECT_NEAR(local.x, -100, 1e-4);
  EXPECT_NEAR(local.y, 0, 1e-4);
  // A rotated element maps through its rotation.
  a.transform().set_local_euler_angles({0, 0, 90});
  ASSERT_TRUE(rt->screen_to_local({1060, 500}, local));  // 40 units above the pivot on screen
  EXPECT_NEAR(local.x, 40, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  a.transform().set_local_euler_angles({0, 0, 0});

  rt->set_anchor({0, 0});
  rt->anchored_position = {0, 0};
  rt->set_canvas_position({-300, 200});
  EXPECT_NEAR(rt->canvas_position().x, -300, 1e-3);
  EXPECT_NEAR(rt->canvas_position().y, 200, 1e-3);
  EXPECT_NEAR(rt->anchored_position.x, 660, 1e-3);  // from the bottom-left anchor
}

TEST_F(UiTest, ObjectsOutsideCanvasesHaveNoLayout) {
  GameObject& loose = engine.create_object("Loose");
  auto* rt = loose.add_component<RectTransform>();
  EXPECT_FALSE(ui->geometry(loose).has_value());
  EXPECT_EQ(rt->screen_rect(), ScreenRect{});
}

TEST_F(UiTest, DrawListIsBackToFrontWithGroupAlphaAndClipping) {
  GameObject& top = canvas("Top", 5);
  GameObject& bottom = canvas("Bottom", 0);
  element("T", top, {0, 0}, {10, 10});
  GameObject& panel = element("Panel", bottom, {0, 0}, {100, 100});
  panel.add_component<CanvasGroup>()->alpha = 0.5f;
  panel.add_component<RectMask2D>();
  GameObject& inner = element("Inner", panel, {0, 0}, {400, 20});
  inner.add_component<CanvasGroup>()->alpha = 0.5f;
  auto items = ui->draw_list();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].object, &panel);
  EXPECT_EQ(items[1].object, &inner);
  EXPECT_EQ(items[2].object->name(), "T");  // the higher sort order last (drawn on top)
  EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
  EXPECT_TRUE(items[1].clipped);
  EXPECT_EQ(items[1].clip_rect, (ScreenRect{910, 490, 100, 100}));
  EXPECT_FALSE(items[0].clipped);  // the mask clips what is under it, not itself
}

}  // namespace
}  // namespace offroad::test
