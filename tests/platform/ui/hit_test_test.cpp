/*
 * Asks the UI system which element lies under a screen point and checks the rules that decide it:
 * canvas sort order first, then hierarchy order, with skipped elements and masks taken out. Points
 * are given in canvas units from the centre and converted to pixels before the raycast.
 */
#include "ui_test_scene.h"

namespace offroad::test {
namespace {

class HitTest : public UiTest {
 protected:
  GameObject* at(Vec2 canvas_point) { return ui->raycast(screen(canvas_point)); }
};

TEST_F(HitTest, TopmostOfOverlappingElementsWins) {
  GameObject& root = canvas();
  GameObject& back = element("Back", root, {0, 0}, {400, 400});
  GameObject& front = element("Front", root, {100, 0}, {200, 200});  // later sibling: on top
  GameObject& child = element("Child", back, {-150, 0}, {50, 50});   // over its parent
  // Back spans x -200 to 200 and Front 0 to 200, so both contain this point and the later sibling
  // wins.
  EXPECT_EQ(at({150, 0}), &front);
  EXPECT_EQ(at({-50, 0}), &back);
  EXPECT_EQ(at({-150, 0}), &child);
  EXPECT_EQ(at({500, 0}), nullptr);
  auto all = ui->raycast_all(screen({150, 0}));
  EXPECT_EQ(all, (std::vector<GameObject*>{&front, &back}));
}

TEST_F(HitTest, SortOrderBeatsHierarchyOrder) {
  GameObject& high = canvas("High", 10);
  GameObject& low = canvas("Low", 0);  // later in the hierarchy, lower order
  GameObject& h = element("H", high, {0, 0}, {100, 100});
  // Made last, so hierarchy order alone would put it on top.
  element("L", low, {0, 0}, {100, 100});
  EXPECT_EQ(at({0, 0}), &h);
}

TEST_F(HitTest, InactiveDisabledAndPassThroughElementsAreSkipped) {
  GameObject& root = canvas();
  GameObject& bottom = element("Bottom", root, {0, 0}, {300, 300});
  GameObject& panel = element("Panel", root, {0, 0}, {300, 300});
  GameObject& inside = element("Inside", panel, {0, 0}, {100, 100});
  EXPECT_EQ(at({0, 0}), &inside);

  panel.set_active(false);  // an inactive parent hides its children from pointers
  EXPECT_EQ(at({0, 0}), &bottom);
  panel.set_active(true);

  panel.get_component<Image>()->raycast_target = false;
  EXPECT_EQ(at({120, 120}), &bottom);  // outside Inside, Panel lets pointers through
  EXPECT_EQ(at({0, 0}), &inside);

  // Unlike the image's own flag above, the group setting also covers the children, so Inside drops
  // out too.
  panel.add_component<CanvasGroup>()->blocks_raycasts = false;
  EXPECT_EQ(at({0, 0}), &bottom);

  root.get_component<Canvas>()->set_enabled(false);
  EXPECT_EQ(at({0, 0}), nullptr);
}

TEST_F(HitTest, MasksCutPointersOffOutsideTheirRectangle) {
  GameObject& root = canvas();
  GameObject& viewport = element("Viewport", root, {0, 0}, {100, 100});
  viewport.get_component<Image>()->raycast_target = false;
  viewport.add_component<RectMask2D>();
  GameObject& wide = element("Wide", viewport, {0, 0}, {1000, 50});
  EXPECT_EQ(at({40, 0}), &wide);
  // Wide itself reaches x 500, but the mask ends at 50.
  EXPECT_EQ(at({300, 0}), nullptr);
}

}  // namespace
}  // namespace offroad::test
