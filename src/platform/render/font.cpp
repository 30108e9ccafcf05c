/*
 * Loads TrueType fonts, draws their glyphs as distance fields into one atlas texture per font, and
 * lays UTF-8 text out as quads that refer to that atlas. Font::find() picks and caches the font;
 * layout_text() then decodes the text, settles the size, breaks the lines and asks Font::glyph()
 * for each character, which fills the atlas on first use. Glyph metrics are kept for
 * kAtlasPixelHeight, and each use scales them by the wanted size over that height. Measuring and
 * placing must add the same advances and kerning, or aligned lines would drift.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include <stb/stb_truetype.h>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace offroad {

namespace {
constexpr int kAtlasSize = 1024;
}

// The stb structure keeps pointers into data_, so those bytes must not be moved or changed while
// the font lives.
struct Font::Impl {
  stbtt_fontinfo info{};
};

Font::~Font() = default;

std::filesystem::path Font::default_font_path(std::string* error, bool bold) {
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::filesystem::path> candidates;
  // OFFROAD_FONT applies to the regular face only; it is tried before the shipped and system
  // fonts.
  if (!bold)
    if (const char* env = std::getenv("OFFROAD_FONT"); env && *env) candidates.emplace_back(env);
  candidates.push_back(default_shipped_data_dir() / "fonts" / file);
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                          "/usr/local/share/fonts", "/usr/share/fonts/truetype"})
    candidates.push_back(std::filesystem::path(dir) / file);
  for (const auto& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c, ec)) return c;
  }
  if (error)
    *error = fmt::format("no {} found (install the Debian package fonts-dejavu-core, or set OFFROAD_FONT to a .ttf file)", file);
  return {};
}

std::shared_ptr<Font> Font::load(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path.string();
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->impl_ = std::make_unique<Impl>();
  int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, font->data_.data(), offset)) {
    if (error) *error = path.string() + " is not a TrueType font";
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
  // Descent is negative below the baseline, so this is the full height: 1600 and -400 give 2000,
  // hence ascent_ 0.8 and descent_ -0.2.
  float span = static_cast<float>(ascent - descent);
  if (span <= 0) {
    if (error) *error = path.string() + " has no vertical metrics";
    return nullptr;
  }
  font->ascent_ = ascent / span;
  font->descent_ = descent / span;
  font->line_gap_ = gap / span;
  font->atlas_scale_ = stbtt_ScaleForPixelHeight(&font->impl_->info, kAtlasPixelHeight);
  font->atlas_ = Texture::create(kAtlasSize, kAtlasSize, {1, 1, 1, 0});
  font->atlas_->set_name("font atlas " + path.filename().string());
  font->atlas_->wrap = TextureWrap::Clamp;
  font->atlas_->mipmaps = false;
  // Glyphs are drawn into the atlas as texts first show them (a screen uses a few dozen).
  return font;
}

std::shared_ptr<Font> Font::find(std::string_view name) {
  static std::mutex mutex;
  // Fonts are few and live for the process (the UI asks for them every frame).
  static std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
  // Held during loading too, so two threads asking for one name load it once.
  std::lock_guard lock(mutex);
  std::string key(name);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;

  std::shared_ptr<Font> font;
  std::string error;
  auto load_default = [&](bool bold) -> std::shared_ptr<Font> {
    std::filesystem::path path = default_font_path(&error, bold);
    if (path.empty()) return nullptr;
    return load(path, &error);
  };
  if (key.empty()) {
    font = load_default(false);
  } else if (key == "bold") {
    font = load_default(true);
    if (!font) font = load_default(false);
  } else {
    std::vector<std::filesystem::path> candidates;
    if (key.find("..") == std::string::npos) {
      std::filesystem::path base = default_shipped_data_dir() / "fonts";
      candidates.push_back(base / key);
      candidates.push_back(base / (key + ".ttf"));
    }
    for (const auto& c : candidates) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(c, ec)) {
        font = load(c, &error);
        if (font) break;
      }
    }
    if (!font) {
      log_warning(fmt::format("font \"{}\" not found under assets/fonts: using the default font", key));
      fonts[key] = nullptr;  // placeholder while the default loads
      // Looked up after the placeholder went in, because an insertion can rehash the map and
      // invalidate iterators. A default already loaded under the empty name is shared, not loaded
      // again.
      auto it = fonts.find("");
      font = it != fonts.end() && it->second ? it->second : load_default(false);
      if (font && it == fonts.end()) fonts[""] = font;
    }
  }
  if (!font) log_error("UI text cannot be drawn: " + error);
  // A failure is cached as null too, so later calls for that name neither search nor log again.
  fonts[key] = font;
  return font;
}

float Font::advance(uint32_t codepoint, float size) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second.advance * size / kAtlasPixelHeight;
  // Measuring needs only the metrics: the distance field waits until the glyph is drawn.
  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  // A missing character is as wide as its fallback, so it goes through glyph(), which may draw
  // that fallback into the atlas.
  if (index == 0 && codepoint != 0xFFFD && codepoint > 32) return glyph(codepoint).advance * size / kAtlasPixelHeight;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
  return advance * atlas_scale_ * size / kAtlasPixelHeight;
}

float Font::kerning(uint32_t left, uint32_t right, float size) const {
  int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right));
  return k * atlas_scale_ * size / kAtlasPixelHeight;
}

const Glyph& Font::glyph(uint32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  Glyph g;
  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  // Spaces and control characters, and 0xFFFD itself, skip the fallback and use the font's glyph 0
  // when missing.
  if (index == 0 && codepoint != 0xFFFD && codepoint > 32) {
    // Not in the font: show the replacement glyph's shape (or a question mark).
    const Glyph& fallback = stbtt_FindGlyphIndex(&impl_->info, 0xFFFD) ? glyph(0xFFFD) : glyph('?');
    // The copy points at the same atlas area, so the fallback shape is drawn once however many
    // characters lack a glyph.
    return glyphs_.emplace(codepoint, fallback).first->second;
  }
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
  g.advance = advance * atlas_scale_;
  // The result is not needed: a glyph without a picture is cached all the same, keeps its advance,
  // and is not tried again.
  add_to_atlas(static_cast<uint32_t>(index), g);
  return glyphs_.emplace(codepoint, g).first->second;
}

// Packs glyphs left to right on shelves, each as high as its tallest glyph, with one free texel
// between neighbours. A shelf starting at y = 0 with a tallest glyph of 40 is followed by one at y
// = 41.
bool Font::add_to_atlas(uint32_t glyph_index, Glyph& g) {
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, atlas_scale_, static_cast<int>(glyph_index), kPadding, 128,
                                         kDistanceScale, &w, &h, &xoff, &yoff);
  if (!sdf || w <= 0 || h <= 0) {
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return false;
  }
  if (shelf_x_ + w + 1 > kAtlasSize) {
    shelf_x_ = 0;
    shelf_y_ += shelf_height_ + 1;
    shelf_height_ = 0;
  }
  if (shelf_y_ + h + 1 > kAtlasSize) {
    stbtt_FreeSDF(sdf, nullptr);
    log_warning("font atlas full: some characters are not drawn");
    return false;
  }
  // Rows go in bottom first, as the texture keeps them.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      // With h = 20, field row 0 (the top) lands in texture row 19.
      uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - row) * w + col) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = sdf[row * w + col];
    }
  stbtt_FreeSDF(sdf, nullptr);
  atlas_->set_region(shelf_x_, shelf_y_, w, h, rgba);
  g.in_atlas = true;
  g.uv_min = Vec2(static_cast<float>(shelf_x_) / kAtlasSize, static_cast<float>(shelf_y_) / kAtlasSize);
  g.uv_max = Vec2(static_cast<float>(shelf_x_ + w) / kAtlasSize, static_cast<float>(shelf_y_ + h) / kAtlasSize);
  // stb gives the top edge counted downwards from the baseline; this is the bottom edge counted
  // upwards. A yoff of -30 with h = 40 gives -10, ten pixels below the baseline.
  g.offset = Vec2(static_cast<float>(xoff), static_cast<float>(-yoff - h));
  g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
  shelf_x_ += w + 1;
  shelf_height_ = std::max(shelf_height_, h);
  return true;
}

// The lead byte tells how many continuation bytes follow, and each adds six bits: E2 82 AC goes 2,
// 0x82, 0x20AC. A bad lead byte or a broken sequence gives 0xFFFD and only one byte is skipped, so
// E2 41 still yields the letter A.
std::vector<uint32_t> decode_utf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    uint32_t cp = 0xFFFD;
    int extra = 0;
    if (c < 0x80) cp = c;
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

namespace {

struct Line {
  size_t begin = 0, end = 0;  // codepoint range, trailing spaces excluded
  float width = 0;
};

float measure(Font& font, const std::vector<uint32_t>& cps, size_t begin, size_t end, float size) {
  float w = 0;
  for (size_t i = begin; i < end; ++i) {
    w += font.advance(cps[i], size);
    // Kerning counts between two characters of the range only, as in layout_text().
    if (i + 1 < end) w += font.kerning(cps[i], cps[i + 1], size);
  }
  return w;
}

// Breaks into lines at newlines and, when wrapping, at spaces before the width runs out.
// A word longer than the width stays whole on its own line.
std::vector<Line> break_lines(Font& font, const std::vector<uint32_t>& cps, float size, float width, bool wrap) {
  std::vector<Line> lines;
  size_t start = 0;
  // The <= lets empty text, and text ending in a newline, produce a last empty line, so the result
  // has at least one line and size() - 1 in the callers cannot wrap.
  while (start <= cps.size()) {
    size_t para_end = start;
    while (para_end < cps.size() && cps[para_end] != '\n') ++para_end;
    size_t line_start = start;
    if (!wrap) {
      lines.push_back({line_start, para_end, measure(font, cps, line_start, para_end, size)});
    } else {
      while (true) {
        // Take words while they fit.
        size_t pos = line_start, last_fit = line_start;
        bool any = false;
        while (pos < para_end) {
          size_t word_end = pos;
          while (word_end < para_end && cps[word_end] != ' ') ++word_end;
          // Measured from the line's start each time, to include the spaces and kerning between
          // words.
          float w = measure(font, cps, line_start, word_end, size);
          // The first word is taken whatever its width, so each pass moves forward.
          if (any && w > width + 0.01f) break;
          last_fit = word_end;
          any = true;
          pos = word_end;
          while (pos < para_end && cps[pos] == ' ') ++pos;
        }
        if (!any) last_fit = para_end;
        lines.push_back({line_start, last_fit, measure(font, cps, line_start, last_fit, size)});
        // Spaces at the break belong to neither line: "aa bb cc" broken after bb gives the ranges
        // 0 to 5 and 6 to 8.
        size_t next = last_fit;
        while (next < para_end && cps[next] == ' ') ++next;
        if (next >= para_end) break;
        line_start = next;
      }
    }
    if (para_end >= cps.size()) break;
    start = para_end + 1;
  }
  return lines;
}

bool fits(Font& font, const std::vector<uint32_t>& cps, float size, Vec2 box, const TextLayoutSettings& s) {
  auto lines = break_lines(font, cps, size, box.x, s.wrap);
  // One step per further line plus one glyph height: three lines with step 24 and height 20 take
  // 68.
  float height = font.line_height(size) * s.line_spacing * (lines.size() - 1) + font.ascent(size) - font.descent(size);
  if (height > box.y + 0.01f) return false;
  for (const Line& l : lines)
    if (l.width > box.x + 0.01f) return false;
  return true;
}

}  // namespace

TextLayout layout_text(Font& font, std::string_view utf8, Vec2 box, const TextLayoutSettings& s) {
  TextLayout out;
  std::vector<uint32_t> cps = decode_utf8(utf8);
  // Tabs and carriage returns: as a player would expect them to read.
  for (uint32_t& c : cps)
    if (c == '\t') c = ' ';
  cps.erase(std::remove(cps.begin(), cps.end(), uint32_t('\r')), cps.end());

  float size = std::max(s.font_size, 1.f);
  if (s.best_fit) {
    // Binary search for the largest whole size that fits: from 10 to 40 it tries 25, then 33 if
    // that fits or 17 if not. When none fits, the smallest is used. It relies on smaller sizes
    // fitting whenever a larger one does.
    int lo = static_cast<int>(std::max(1.f, s.min_size)), hi = static_cast<int>(std::max(s.min_size, s.max_size));
    int best = lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (fits(font, cps, static_cast<float>(mid), box, s)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  out.font_size = size;
  std::vector<Line> lines = break_lines(font, cps, size, box.x, s.wrap);
  float line_step = font.line_height(size) * s.line_spacing;
  float glyph_height = font.ascent(size) - font.descent(size);
  // Lines that do not fit the height are dropped (unless overflowing is allowed); the
  // first line always shows.
  if (!s.vertical_overflow) {
    // Adds a line while it still fits: with step 24, glyph height 20 and a box 70 high, heights 44
    // and 68 pass and 92 does not, so three lines stay.
    size_t keep = 1;
    while (keep < lines.size() && line_step * keep + glyph_height <= box.y + 0.01f) ++keep;
    lines.resize(std::min(keep, lines.size()));
  }
  float block = line_step * (lines.size() - 1) + glyph_height;
  float top;  // y of the first line's top, from the box bottom
  switch (s.align_v) {
    case TextAlignV::Upper: top = box.y; break;
    case TextAlignV::Middle: top = (box.y + block) * 0.5f; break;
    default: top = block; break;
  }
  float scale = size / Font::kAtlasPixelHeight;
  out.shear = s.italic ? 0.2f : 0;
  out.line_count = static_cast<int>(lines.size());
  out.extent.y = block;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    out.extent.x = std::max(out.extent.x, line.width);
    float x;
    switch (s.align_h) {
      case TextAlignH::Left: x = 0; break;
      case TextAlignH::Center: x = (box.x - line.width) * 0.5f; break;
      default: x = box.x - line.width; break;
    }
    // With top 100, ascent 16 and step 24, the second line's baseline is at 60.
    float baseline = top - font.ascent(size) - line_step * li;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph& g = font.glyph(cps[i]);
      if (g.in_atlas) {
        LaidOutGlyph q;
        q.min = Vec2(x + g.offset.x * scale, baseline + g.offset.y * scale);
        q.max = q.min + g.size * scale;
        q.uv_min = g.uv_min;
        q.uv_max = g.uv_max;
        q.baseline = baseline;
        out.glyphs.push_back(q);
      }
      // The pen moves even without a quad, so spaces and undrawn characters keep their width.
      x += g.advance * scale;
      if (i + 1 < line.end) x += font.kerning(cps[i], cps[i + 1], size);
    }
  }
  return out;
}

}  // namespace offroad
