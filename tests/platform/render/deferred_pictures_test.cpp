// Pictures the start of the game leaves for later: painted surfaces made on first use,
// mipmap levels made on the CPU, and glyphs measured before they are drawn.
#include <gtest/gtest.h>

#include "platform/render/font.h"
#include "platform/render/mip_chain.h"
#include "platform/render/texture.h"
#include "platform/render/texture_library.h"

namespace offroad::test {
namespace {

TEST(DeferredTexture, PaintsOnFirstUseWithThePictureMadeAtOnce) {
  TexturePtr concrete = Texture::find("concrete");
  ASSERT_TRUE(concrete);
  EXPECT_FALSE(concrete->is_painted());
  EXPECT_EQ(concrete->name(), "concrete");
  EXPECT_EQ(concrete->width(), 256);
  EXPECT_TRUE(concrete->is_painted());
  EXPECT_EQ(concrete->pixels(), make_procedural_texture("concrete")->pixels());
  // Only real names wait; small or clamped pictures are made at once, with their settings.
  EXPECT_EQ(Texture::find("decal_nonsense"), nullptr);
  EXPECT_TRUE(procedural_texture_paints_later("decal_flames"));
  TexturePtr gradient = Texture::find("gradient");
  EXPECT_TRUE(gradient->is_painted());
  EXPECT_EQ(gradient->wrap, TextureWrap::Clamp);
}

TEST(DeferredTexture, ChangesBeforeFirstUseAreKeptAndAFailedPaintLeavesAPicture) {
  int painted = 0;
  auto t = Texture::deferred([&painted] {
    ++painted;
    return Texture::create(8, 4, {1, 0, 0, 1});
  });
  t->set_pixel(2, 1, {0, 0, 1, 1});  // paints first, then changes
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(t->get_pixel(2, 1), (Color{0, 0, 1, 1}));
  EXPECT_EQ(t->get_pixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(painted, 1);

  auto nothing = Texture::deferred([] { return TexturePtr{}; });
  EXPECT_EQ(nothing->width(), 1);
  EXPECT_EQ(nothing->pixels().size(), 4u);
}

TEST(MipChain, HalvesByTwoByTwoMeansAndFoldsOddEdges) {
  struct Case {
    int width, height;
    std::vector<uint8_t> grey;  // one value a pixel, copied into RGBA
    int half_width, half_height;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {4, 2, {0, 100, 10, 20, 200, 100, 30, 40}, 2, 1, {100, 25}},
      {3, 3, {9, 9, 9, 9, 9, 9, 9, 9, 0}, 1, 1, {8}},  // all nine fold into the one pixel
      {1, 5, {10, 20, 30, 40, 50}, 1, 2, {15, 40}},   // the odd last row joins the last block
      {1, 1, {77}, 1, 1, {77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    std::vector<uint8_t> rgba;
    for (uint8_t g : c.grey) rgba.insert(rgba.end(), {g, g, g, 255});
    MipLevel half = half_size_rgba(rgba.data(), c.width, c.height);
    ASSERT_EQ(half.width, c.half_width);
    ASSERT_EQ(half.height, c.half_height);
    ASSERT_EQ(half.pixels.size(), c.expected.size() * 4);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(half.pixels[i * 4], c.expected[i]) << "pixel " << i;
      EXPECT_EQ(half.pixels[i * 4 + 3], 255);
    }
  }
}

TEST(FontGlyphs, MeasuringBeforeDrawingGivesTheDrawnAdvance) {
  std::string why;
  std::filesystem::path path = Font::default_font_path(&why);
  if (path.empty()) GTEST_SKIP() << why;
  std::shared_ptr<Font> font = Font::load(path, &why);
  ASSERT_TRUE(font) << why;
  for (uint32_t c : {uint32_t('A'), uint32_t('w'), uint32_t(' '), uint32_t('.'), 0x00E9u, 0x4E2Du}) {
    SCOPED_TRACE(c);
    float measured = font->advance(c, 20);
    font->glyph(c);
    EXPECT_FLOAT_EQ(font->advance(c, 20), measured);
  }
}

}  // namespace
}  // namespace offroad::test
