#pragma once
// Fonts for UI text: a TrueType file read with stb_truetype, its glyphs kept as signed
// distance fields in one atlas texture (sharp at every size, and bold by a threshold),
// added as text asks for them. The game's default font is DejaVu Sans from Debian's
// fonts-dejavu-core package, found at run time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace offroad {

struct Glyph {
  bool in_atlas = false;  // false for glyphs without ink (space)
  Vec2 uv_min{0, 0}, uv_max{0, 0};
  // Quad relative to the pen on the baseline, y up, in pixels at the atlas size.
  Vec2 offset{0, 0};
  Vec2 size{0, 0};
  float advance = 0;  // pixels at the atlas size
};

class Font {
 public:
  static constexpr float kAtlasPixelHeight = 40;  // glyphs are drawn at this size
  static constexpr int kPadding = 6;
  static constexpr float kDistanceScale = 128.f / kPadding;  // field values per pixel

  // Reads a font file; null with `error` set when it is not a usable font.
  static std::shared_ptr<Font> load(const std::filesystem::path& file, std::string* error = nullptr);
  // A font by name: "" the default (DejaVu Sans), "bold" its bold face, else a file under
  // assets/fonts (name.ttf) or a font file path. Null (logged once) when none is found.
  static std::shared_ptr<Font> find(std::string_view name = {});
  // Where the default font is: $OFFROAD_FONT, assets/fonts/DejaVuSans.ttf, then the usual
  // system folders. Empty with `error` explaining what to install when it is nowhere.
  static std::filesystem::path default_font_path(std::string* error = nullptr, bool bold = false);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Vertical metrics for a font size (the size is the ascent-to-descent height).
  float ascent(float size) const { return ascent_ * size; }
  float descent(float size) const { return descent_ * size; }  // negative
  float line_height(float size) const { return (ascent_ - descent_ + line_gap_) * size; }
  // Advance of a codepoint and kerning between two, at a font size.
  float advance(uint32_t codepoint, float size);
  float kerning(uint32_t left, uint32_t right, float size) const;

  // The glyph (added to the atlas on first use).
  const Glyph& glyph(uint32_t codepoint);
  const std::shared_ptr<Texture>& atlas() const { return atlas_; }

 private:
  Font() = default;
  bool add_to_atlas(uint32_t codepoint, Glyph& g);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<uint8_t> data_;
  float ascent_ = 0.8f, descent_ = -0.2f, line_gap_ = 0;  // per unit of size
  float atlas_scale_ = 1;  // font units to atlas pixels
  std::shared_ptr<Texture> atlas_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Upper, Middle, Lower };

struct TextLayoutSettings {
  float font_size = 14;
  TextAlignH align_h = TextAlignH::Left;
  TextAlignV align_v = TextAlignV::Upper;
  bool wrap = true;
  bool vertical_overflow = false;  // false: lines that do not fit the height are dropped
  float line_spacing = 1;
  bool best_fit = false;
  float min_size = 10, max_size = 40;
  bool italic = false;
};

struct LaidOutGlyph {
  Vec2 min, max;  // in the rectangle's space: origin at its bottom-left, y up
  Vec2 uv_min, uv_max;
  float baseline = 0;  // italic text leans by the height above it
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;
  float font_size = 0;  // the size used (best fit may change it)
  int line_count = 0;
  Vec2 extent{0, 0};    // width of the widest line, height of the lines
  float shear = 0;      // italic: x moves by shear times the height above the baseline
};

// Lays UTF-8 text out in a rectangle of `size` (same units as the font size).
TextLayout layout_text(Font& font, std::string_view utf8, Vec2 size, const TextLayoutSettings& settings);
// Decodes UTF-8 (bad bytes become U+FFFD).
std::vector<uint32_t> decode_utf8(std::string_view text);

}  // namespace offroad
