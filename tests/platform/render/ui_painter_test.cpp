// The UI draw list: where images and texts land on screen, fills, fades and clipping.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/core.h"
#include "platform/render/render.h"
#include "platform/render/ui_painter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace offroad {
namespace {

// Adds up half the absolute cross product of each index triple, so winding does not matter and an
// empty list gives 0. Overlapping triangles would count twice and batch clips are ignored, so the
// sum is the covered area only for unclipped, non-overlapping geometry.
float triangle_area(const UiDrawList& list) {
  float area = 0;
  // Comparing i + 2 with the size avoids subtracting from an unsigned size, which would wrap round
  // on an empty list.
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
         c = list.vertices[list.indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// Gives each test a fresh engine with one canvas, and a draw list that is reused from paint to
// paint. The tests count on paint() replacing the list's old contents: several expect it to be
// empty right after a paint that filled it.
struct UiTest : ::testing::Test {
  Engine engine;
  UiPainter painter;
  UiDrawList list;
  GameObject* canvas;
  UiTest() {
    engine.create_object("Switched off").set_active(false);  // does not hide what follows
    canvas = &engine.create_object("Canvas");
    canvas->add_component<Canvas>();
  }
  // Leaves the anchors and pivot at their defaults; the expected numbers in the layout test treat
  // position as an offset from the middle of the parent, with y running up.
  GameObject& element(GameObject& parent, Vec2 size, Vec2 position = {0, 0}) {
    GameObject& o = engine.create_object("E", &parent);
    auto* rt = o.add_component<RectTransform>();
    rt->size_delta = size;
    rt->anchored_position = position;
    return o;
  }
  void paint() { painter.paint(engine, {1920, 1080}, list); }
};

TEST_F(UiTest, FilledImagesCoverTheirFillAmount) {
  Image* image = element(*canvas, {200, 200}).add_component<Image>();
  image->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
  } cases[] = {{FillMethod::Horizontal, 0, true, 0.3f}, {FillMethod::Vertical, 1, true, 0.6f},
               {FillMethod::Radial360, 2, true, 0.25f}, {FillMethod::Radial360, 0, false, 0.6f},
               {FillMethod::Radial360, 3, true, 0.9f},  {FillMethod::Radial180, 0, true, 0.5f},
               {FillMethod::Radial90, 1, false, 0.5f}};
  // One image serves all the cases, so each round sets method, origin, direction and amount afresh
  // and nothing carries over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(enum_name(c.method)) + " " + std::to_string(c.amount));
    image->fill_method = c.method;
    image->fill_origin = c.origin;
    image->fill_clockwise = c.clockwise;
    image->set_fill_amount(c.amount);
    paint();
    // For example, amount 0.3 of a 200 x 200 image is 12000 square pixels, checked to within 2%,
    // or 240.
    float expected = 200 * 200 * c.amount;
    // Radial fills are measured in the unit square's angles, so a quarter is a quarter.
    EXPECT_NEAR(triangle_area(list), expected, expected * 0.02f);
  }
  // An empty fill must emit no indices at all; checking the area alone would let zero-sized
  // triangles through.
  image->set_fill_amount(0);
  paint();
  EXPECT_EQ(list.indices.size(), 0u);
}

TEST_F(UiTest, LaysOutOnTheScreenFadedByGroupsAndSkippingWhatIsOff) {
  GameObject& panel = element(*canvas, {400, 300}, {-760, 390});  // upper left
  auto* group = panel.add_component<CanvasGroup>();
  group->alpha = 0.5f;
  Image* image = element(panel, {100, 50}).add_component<Image>();
  image->color = {1, 0, 0, 1};
  paint();
  ASSERT_EQ(list.vertices.size(), 4u);
  // At 1920 x 1080 one canvas unit is one pixel; screen y runs down from the top.
  Vec2 bottom_left = list.vertices[0].position;
  // The panel's centre is at 960 - 760 = 200, and half the image's width to the left of it is 150.
  EXPECT_NEAR(bottom_left.x, 960 - 760 - 50, 0.01f);
  // Canvas y runs up, so 390 is subtracted: 540 - 390 = 150 is the centre, and half the height
  // further down gives a bottom edge at 175.
  EXPECT_NEAR(bottom_left.y, 540 - 390 + 25, 0.01f);
  // Alpha sits in the top byte of the packed colour: 0.5 * 255 = 127.5, rounded up to 128.
  EXPECT_EQ(list.vertices[0].color >> 24, 128u);  // half faded by the group

  // Image, panel and canvas are switched off in turn. Each is switched on again before the next,
  // so an empty list can be put down to a single switch.
  image->set_enabled(false);
  paint();
  EXPECT_TRUE(list.vertices.empty());
  image->set_enabled(true);
  panel.set_active(false);
  paint();
  EXPECT_TRUE(list.vertices.empty());
  panel.set_active(true);
  canvas->get_component<Canvas>()->set_enabled(false);
  paint();
  EXPECT_TRUE(list.vertices.empty());
}

TEST_F(UiTest, MasksClipAndCanvasesDrawInSortOrder) {
  GameObject& viewport = element(*canvas, {300, 200});
  viewport.add_component<RectMask2D>();
  element(viewport, {1000, 1000}).add_component<Image>();
  paint();
  ASSERT_EQ(list.batches.size(), 1u);
  // The image is larger than the mask on both axes, so a clip of 300 x 200 can come only from the
  // viewport's own size.
  const UiClip& clip = list.batches[0].clip;
  EXPECT_TRUE(clip.enabled);
  EXPECT_EQ(clip.width, 300);
  EXPECT_EQ(clip.height, 200);

  // This canvas is made after the first one, so its batch coming out in front shows that
  // sort_order decides and not the order of creation. The sprite's name tells the two apart.
  GameObject& top_canvas = engine.create_object("Dialogs");
  top_canvas.add_component<Canvas>()->sort_order = 10;
  element(top_canvas, {10, 10}).add_component<Image>()->sprite = "circle";
  canvas->get_component<Canvas>()->sort_order = 20;
  paint();
  // The dialog canvas (10) first, under the one with 20.
  EXPECT_EQ(list.batches.front().texture->name(), "circle");
}

TEST_F(UiTest, TextWrapsAlignsAndFitsItsBox) {
  std::shared_ptr<Font> font = Font::find();
  if (!font) GTEST_SKIP() << "no font (fonts-dejavu-core) installed";
  TextLayoutSettings s;
  s.font_size = 40;
  TextLayout one = layout_text(*font, "GO", {400, 100}, s);
  EXPECT_EQ(one.line_count, 1);
  EXPECT_EQ(one.glyphs.size(), 2u);
  TextLayout wrapped = layout_text(*font, "Checkpoint reached, well done", {200, 400}, s);
  EXPECT_GT(wrapped.line_count, 1);
  EXPECT_LE(wrapped.extent.x, 200.f + 1);
  // The settings object is shared from here on: wrapping stays off for the centred and best-fit
  // layouts below.
  s.wrap = false;
  TextLayout long_line = layout_text(*font, "Checkpoint reached, well done", {200, 400}, s);
  EXPECT_EQ(long_line.line_count, 1);
  EXPECT_GT(long_line.extent.x, 200.f);

  // Centred text sits in the middle of its box.
  s.align_h = TextAlignH::Center;
  s.align_v = TextAlignV::Middle;
  TextLayout centred = layout_text(*font, "00:42", {400, 100}, s);
  float left = centred.glyphs.front().min.x, right = centred.glyphs.back().max.x;
  // The box is 400 wide, so its middle is 200; the slack of 6 allows for glyph shapes that are not
  // symmetric about it.
  EXPECT_NEAR((left + right) / 2, 200, 6);

  // Best fit picks the largest size that fits.
  s.best_fit = true;
  // The accepted sizes, 30 up to but not including 60, lie well inside these limits, so a fit that
  // merely returned either limit would fail.
  s.min_size = 10;
  s.max_size = 120;
  TextLayout fitted = layout_text(*font, "Level Complete", {300, 200}, s);
  EXPECT_LT(fitted.font_size, 60);
  EXPECT_GE(fitted.font_size, 30);
  EXPECT_LE(fitted.extent.x, 301.f);
  // Characters outside the font still lay out (as the font's replacement glyph).
  EXPECT_EQ(decode_utf8("a\xC3\xA9\xFF").size(), 3u);
  // The four bytes decode to three code points: "a", the two-byte sequence C3 A9 as U+00E9, and
  // FF, which is never valid in UTF-8 and becomes U+FFFD.
  EXPECT_EQ(decode_utf8("a\xC3\xA9\xFF")[2], 0xFFFDu);

  Text* label = element(*canvas, {400, 100}).add_component<Text>();
  label->text = "GG";
  label->font_size = 40;
  paint();
  // Each of the two letters takes one quad.
  EXPECT_EQ(list.quads, 2);
  EXPECT_GT(list.vertices[0].sdf.x, 0.f);  // drawn from the distance field
}

}  // namespace
}  // namespace offroad
