/*
 * Walks each enabled root canvas from parent to child and appends quads and fans to a UiDrawList.
 * paint() sorts the roots, and visit() carries geometry, alpha and clip down the tree, handing
 * each enabled graphic to the draw function for its type. Those functions select a batch with
 * use() before adding shapes, so the order of the walk is the order of drawing. The sprite and
 * text caches outlive a frame, while the draw list is rebuilt on every paint.
 */
#include "platform/render/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/scene_walk.h"
#include "platform/render/texture_library.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace offroad {

namespace {

constexpr float kPi = 3.14159265f;

Color with_alpha(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// Maps points of the element's local rectangle to the screen.
struct Mapper {
  // Only a reference is held, so a Mapper must not outlive the geometry it was made from.
  const ElementGeometry& g;
  Vec2 operator()(Vec2 local) const { return g.local_to_screen.apply(local); }
};

// Each corner is mapped on its own, so a rotated or skewed element stays correct. Local y points
// up here: min is the bottom-left corner and takes uv_min, which gives the corner order that
// quad() expects.
void add_rect(UiDrawList& out, const Mapper& map, Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, uint32_t color,
              Vec2 sdf = {0, 0.5f}) {
  const Vec2 corners[4] = {map(min), map({min.x, max.y}), map(max), map({max.x, min.y})};
  const Vec2 uvs[4] = {uv_min, {uv_min.x, uv_max.y}, uv_max, {uv_max.x, uv_min.y}};
  out.quad(corners, uvs, color, sdf);
}

// Rounds outwards so that partly covered pixels stay visible: x 10.4 with width 5.2 ends at 15.6,
// which gives x 10 and width 6.
UiClip clip_from(const ScreenRect& r) {
  UiClip c;
  c.enabled = true;
  c.x = static_cast<int>(std::floor(r.x));
  c.y = static_cast<int>(std::floor(r.y));
  c.width = std::max(0, static_cast<int>(std::ceil(r.x + r.width)) - c.x);
  c.height = std::max(0, static_cast<int>(std::ceil(r.y + r.height)) - c.y);
  return c;
}

// A disabled clip means no limit, so the other one is returned as it is. Rectangles that don't
// meet give a width or height of 0, which visit() takes as nothing to draw.
UiClip intersect(const UiClip& a, const UiClip& b) {
  if (!a.enabled) return b;
  if (!b.enabled) return a;
  UiClip c;
  c.enabled = true;
  c.x = std::max(a.x, b.x);
  c.y = std::max(a.y, b.y);
  c.width = std::max(0, std::min(a.x + a.width, b.x + b.width) - c.x);
  c.height = std::max(0, std::min(a.y + a.height, b.y + b.height) - c.y);
  return c;
}

// The point where a ray from `c` at `angle` (radians) leaves the box [-1, 1]^2.
Vec2 ray_to_box(Vec2 c, float angle) {
  Vec2 d(std::cos(angle), std::sin(angle));
  // Of the box sides the ray heads for, the nearest crossing wins. An axis with almost no movement
  // is skipped, which also lets a ray run along the side its centre lies on: from (0, -1) at 180
  // degrees the tiny y component is ignored and the ray reaches (-1, -1).
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (-1 - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (-1 - c.y) / d.y);
  return c + d * std::max(t, 0.f);
}

// A radial fill as a fan in the unit box: centre, start angle, sweep (degrees, negative
// for clockwise).
std::vector<Vec2> radial_fan(Vec2 centre, float start_deg, float sweep_deg) {
  std::vector<float> angles{0.f};
  float sweep = std::abs(sweep_deg), dir = sweep_deg < 0 ? -1.f : 1.f;
  // Box corners inside the sweep need points of their own, or the fan would cut straight across
  // them. With centre (0, 0), start -90 and sweep -90, the corner (-1, -1) lies 45 degrees along,
  // so the points are the centre, (0, -1), (-1, -1) and (-1, 0).
  for (Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
    Vec2 d = corner - centre;
    // A corner that is the centre itself has no direction.
    if (glm::length(d) < 1e-5f) continue;
    float a = std::atan2(d.y, d.x) * 180 / kPi;
    // Angle from the start, measured in the sweep's direction. fmod keeps the sign of its input,
    // so 720 is added first to bring the result into 0 to 360.
    float rel = std::fmod((a - start_deg) * dir + 720.f, 360.f);
    // Corners that coincide with either end are left out, since the ends are added anyway and
    // would give triangles of no area.
    if (rel > 1e-3f && rel < sweep - 1e-3f) angles.push_back(rel);
  }
  angles.push_back(sweep);
  std::sort(angles.begin(), angles.end());
  std::vector<Vec2> points{centre};
  for (float rel : angles) points.push_back(ray_to_box(centre, (start_deg + dir * rel) * kPi / 180));
  return points;
}

}  // namespace

// Only successful lookups are stored, so a name that isn't found is looked up again on the next
// call.
TexturePtr UiPainter::sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  TexturePtr t = Texture::find(name);
  if (t) sprites_[name] = t;
  return t;
}

void UiPainter::paint(const Engine& engine, Vec2 screen_size, UiDrawList& out) {
  out.clear();
  std::vector<const Canvas*> roots;
  visit_active_objects(engine, [&](GameObject& o) {
    if (const Canvas* c = o.get_component<Canvas>(); c && c->enabled() && c->is_root()) roots.push_back(c);
  });
  // The stable sort keeps canvases with equal sort_order in the order the scene walk found them.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  for (const Canvas* canvas : roots) {
    ElementGeometry g = root_canvas_geometry(*canvas, screen_size);
    visit(canvas->game_object(), g, 1, UiClip{}, out);
  }
  // The text cache is keyed by address and would otherwise keep growing, so on every 301st paint
  // the entries whose owner is gone are dropped.
  if (++frames_since_sweep_ > 300) {
    frames_since_sweep_ = 0;
    for (auto it = text_cache_.begin(); it != text_cache_.end();)
      it = it->second.owner ? std::next(it) : text_cache_.erase(it);
  }
}

// Draws the object first and its children after it, so children appear on top and later siblings
// cover earlier ones. Each early return ends the whole branch, not just this object.
void UiPainter::visit(const GameObject& object, const ElementGeometry& g, float alpha, const UiClip& clip, UiDrawList& out) {
  if (!object.active_in_hierarchy()) return;
  if (const Canvas* c = object.get_component<Canvas>(); c && !c->enabled()) return;
  // Group alphas multiply on the way down: 0.5 inside 0.5 gives 0.25, while a group that ignores
  // its parents starts again from 1 and gives 0.5.
  if (const CanvasGroup* group = object.get_component<CanvasGroup>(); group && group->enabled())
    alpha = (group->ignore_parent_groups ? 1.f : alpha) * clamp01(group->alpha);
  if (alpha <= 0.001f) return;
  UiClip inner = clip;
  if (const RectMask2D* mask = object.get_component<RectMask2D>(); mask && mask->enabled()) {
    // Nested masks can only narrow the clip. The result is an upright screen rectangle, even when
    // the masked element is rotated.
    inner = intersect(clip, clip_from(g.screen_bounds()));
    if (inner.width <= 0 || inner.height <= 0) return;
  }
  // What this object shows (a mask clips its own graphic too).
  for (const Graphic* graphic : object.get_components<Graphic>()) {
    if (!graphic->enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(graphic)) draw_image(*image, g, alpha, inner, out);
    else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) draw_raw_image(*raw, g, alpha, inner, out);
    else if (const auto* text = dynamic_cast<const Text*>(graphic)) draw_text(*text, g, alpha, inner, out);
  }
  for (const auto& child : object.children()) {
    // Tested before the call so that no geometry is worked out for an inactive child.
    if (!child->active_self()) continue;
    visit(*child, child_geometry(g, *child), alpha, inner, out);
  }
}

void UiPainter::draw_image(const Image& image, const ElementGeometry& g, float alpha, const UiClip& clip, UiDrawList& out) {
  Color color = with_alpha(image.final_color(), alpha);
  if (color.a <= 0.001f) return;
  const std::string& sprite_name = image.active_sprite();
  TexturePtr texture = sprite_name.empty() ? nullptr : sprite(sprite_name);
  // The key with a leading "?" marks a name that has already been reported, so the warning isn't
  // repeated on every frame.
  if (!sprite_name.empty() && !texture && !sprites_.count("?" + sprite_name)) {
    sprites_["?" + sprite_name] = nullptr;  // one line per missing sprite name
    log_warning(fmt::format("UI image '{}': no sprite named \"{}\"", image.game_object().path(), sprite_name));
  }
  // Without a sprite the batch has a null texture and the shapes below carry just the colour.
  out.use(texture.get(), clip);
  uint32_t packed = pack_color(color);
  Mapper map{g};
  UiRect r = g.local_rect;
  Vec2 min = r.min, max = r.max();
  Vec2 sprite_size = texture ? Vec2(texture->width(), texture->height()) : Vec2(0);

  // Fits the sprite's proportions inside the element and centres it: a square sprite in a 200 by
  // 100 element is drawn 100 by 100, with 50 free on each side.
  if (image.preserve_aspect && texture && (image.type == ImageType::Simple || image.type == ImageType::Filled)) {
    float aspect = sprite_size.x / sprite_size.y;
    Vec2 size = r.size;
    if (size.x / std::max(size.y, 1e-6f) > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    min = r.center() - size * 0.5f;
    max = min + size;
  }

  switch (image.type) {
    case ImageType::Simple:
      add_rect(out, map, min, max, {0, 0}, {1, 1}, packed);
      return;
    case ImageType::Sliced: {
      // The border is read as left, bottom, right, top. One set on the image wins; an all-zero one
      // falls back to the border known for the sprite's name.
      Vec4 border = image.sprite_border;
      if (border == Vec4(0)) border = sprite_border(sprite_name);
      if (!texture || border == Vec4(0)) {
        add_rect(out, map, min, max, {0, 0}, {1, 1}, packed);
        return;
      }
      // Borders shrink together when the element is smaller than they are.
      Vec2 size = max - min;
      // With borders of 20 and 20 in a width of 30 the scale is 0.75, so both become 15 and the
      // middle column has no width. The texture coordinates below keep the full borders, so the
      // corners shrink rather than being cut off.
      float sx = std::min(1.f, size.x / std::max(border.x + border.z, 1e-6f));
      float sy = std::min(1.f, size.y / std::max(border.y + border.w, 1e-6f));
      float xs[4] = {min.x, min.x + border.x * sx, max.x - border.z * sx, max.x};
      float ys[4] = {min.y, min.y + border.y * sy, max.y - border.w * sy, max.y};
      float us[4] = {0, border.x / sprite_size.x, 1 - border.z / sprite_size.x, 1};
      float vs[4] = {0, border.y / sprite_size.y, 1 - border.w / sprite_size.y, 1};
      for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
          if (xi == 1 && yi == 1 && !image.fill_center) continue;
          // Columns and rows squeezed to nothing add no quads.
          if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
          add_rect(out, map, {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]}, packed);
        }
      return;
    }
    case ImageType::Tiled: {
      if (!texture) {
        add_rect(out, map, min, max, {0, 0}, {1, 1}, packed);
        return;
      }
      // At least one unit per tile, so the divisions and the loop steps below never work with
      // zero.
      Vec2 tile = glm::max(sprite_size, Vec2(1));
      Vec2 size = max - min;
      // Very small tiles would make thousands of quads: grow them instead.
      while ((size.x / tile.x) * (size.y / tile.y) > 2000) tile *= 2.f;
      // Tiles start at the bottom-left corner. The small margin stops rounding from adding a
      // sliver of a tile at the far edge.
      for (float y = min.y; y < max.y - 1e-3f; y += tile.y)
        for (float x = min.x; x < max.x - 1e-3f; x += tile.x) {
          // The last tile in a row or column is cut, not squeezed: 100-unit tiles across 250 leave
          // one of 50, which shows u from 0 to 0.5.
          Vec2 q_max(std::min(x + tile.x, max.x), std::min(y + tile.y, max.y));
          Vec2 uv_max((q_max.x - x) / tile.x, (q_max.y - y) / tile.y);
          add_rect(out, map, {x, y}, q_max, {0, 0}, uv_max, packed);
        }
      return;
    }
    case ImageType::Filled: {
      float amount = image.fill_amount();
      // The batch chosen above may stay empty here; the next use() call then takes it over.
      if (amount <= 0) return;
      Vec2 size = max - min;
      // Straight fills cut the texture along with the rectangle, so the picture stays in place
      // while it is revealed. At 0.25 from the right, a width of 200 shows its last 50 units with
      // u from 0.75 to 1.
      if (image.fill_method == FillMethod::Horizontal) {
        if (image.fill_origin == fill_origin::kRight)
          add_rect(out, map, {max.x - size.x * amount, min.y}, max, {1 - amount, 0}, {1, 1}, packed);
        else
          add_rect(out, map, min, {min.x + size.x * amount, max.y}, {0, 0}, {amount, 1}, packed);
        return;
      }
      if (image.fill_method == FillMethod::Vertical) {
        if (image.fill_origin == fill_origin::kTop)
          add_rect(out, map, {min.x, max.y - size.y * amount}, max, {0, 1 - amount}, {1, 1}, packed);
        else
          add_rect(out, map, min, {max.x, min.y + size.y * amount}, {0, 0}, {1, amount}, packed);
        return;
      }
      // A full radial fill covers the whole rectangle, so a single quad replaces the fan.
      if (amount >= 1) {
        add_rect(out, map, min, max, {0, 0}, {1, 1}, packed);
        return;
      }
      // Radial fills: a fan in the unit box, its centre and sweep set by method and origin.
      Vec2 centre(0, 0);
      // Keeps the origin inside the four-entry tables below.
      const int origin = std::clamp(image.fill_origin, 0, 3);
      std::vector<Vec2> points;
      if (image.fill_method == FillMethod::Radial360) {
        static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        const float sweep = 360 * amount;
        points = radial_fan(centre, kStart[origin], image.fill_clockwise ? -sweep : sweep);
      } else {
        float low, span;  // the range of angles inside the box
        if (image.fill_method == FillMethod::Radial180) {
          // The centre is the middle of a side: bottom, right, top, left. kLow is the angle at
          // which the half turn facing into the box begins, counter-clockwise from the right.
          static constexpr Vec2 kCentre[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
          static constexpr float kLow[4] = {0, 90, 180, -90};
          centre = kCentre[origin];
          low = kLow[origin];
          span = 180;
        } else {  // Radial90
          // The centre is a corner: bottom-left, top-left, top-right, bottom-right. Each entry of
          // kLow must match the centre at the same index, or the fan would leave the box.
          static constexpr Vec2 kCentre[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
          static constexpr float kLow[4] = {0, -90, 180, 90};
          centre = kCentre[origin];
          low = kLow[origin];
          span = 90;
        }
        // A clockwise fill starts at the high end of the range and runs back. For a Radial90 fill
        // from the bottom-left at 0.5 it goes from 90 to 45 degrees, covering the triangle (-1,
        // -1), (-1, 1), (1, 1).
        const float sweep = span * amount;
        points = image.fill_clockwise ? radial_fan(centre, low + span, -sweep) : radial_fan(centre, low, sweep);
      }
      std::vector<Vec2> screen, uvs;
      for (Vec2 p : points) {
        // Moves the box from -1..1 to 0..1, which serves as the position within the rectangle and
        // as the texture coordinate: (-1, 0) becomes (0, 0.5).
        screen.push_back(map(min + (p + Vec2(1)) * 0.5f * size));
        uvs.push_back((p + Vec2(1)) * 0.5f);
      }
      out.fan(screen, uvs, packed);
      return;
    }
  }
}

void UiPainter::draw_raw_image(const RawImage& image, const ElementGeometry& g, float alpha, const UiClip& clip, UiDrawList& out) {
  Color color = with_alpha(image.final_color(), alpha);
  if (color.a <= 0.001f) return;
  TexturePtr texture = image.texture();
  // A texture set directly takes precedence; the name is looked up only when there is none.
  if (!texture && !image.texture_name.empty()) texture = sprite(image.texture_name);
  out.use(texture.get(), clip);
  // uv_rect holds an origin and a size: (0.5, 0, 0.5, 1) shows the right half of the texture.
  Vec4 uv = image.uv_rect;
  add_rect(out, Mapper{g}, g.local_rect.min, g.local_rect.max(), {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w}, pack_color(color));
}

void UiPainter::draw_text(const Text& text, const ElementGeometry& g, float alpha, const UiClip& clip, UiDrawList& out) {
  if (text.text.empty()) return;
  Color color = with_alpha(text.final_color(), alpha);
  if (color.a <= 0.001f) return;
  bool bold = text.font_style == FontStyle::Bold || text.font_style == FontStyle::BoldItalic;
  bool italic = text.font_style == FontStyle::Italic || text.font_style == FontStyle::BoldItalic;
  // Bold text that names no font uses the "bold" font. Bold text with a named font keeps it and is
  // thickened when drawn.
  std::string font_name = text.font.empty() && bold ? "bold" : text.font;
  std::shared_ptr<Font> font = Font::find(font_name);
  if (!font) return;
  // Text in the bold file needs no thickening; other fonts get it from the field.
  bool thicken = bold && font_name != "bold";

  // A first visit creates an entry with no owner, which forces a layout. The owner is compared as
  // well as the address, because a new Text may occupy the address of an old one.
  CachedText& cache = text_cache_[&text];
  Vec2 size = g.local_rect.size;
  int alignment = static_cast<int>(text.alignment);
  bool wrap = text.horizontal_overflow == TextWrap::Wrap;
  // Whatever affects the layout has to be compared here, stored below and passed in the settings,
  // or a change to it would leave the old layout on screen. Colour and alpha are absent because
  // they are applied per frame.
  if (!(cache.owner == &text) || cache.text != text.text || cache.font != font_name || cache.size != size ||
      cache.font_size != text.font_size || cache.alignment != alignment || cache.wrap != wrap ||
      cache.overflow != text.vertical_overflow || cache.best_fit != text.best_fit || cache.min_size != text.min_size ||
      cache.max_size != text.max_size || cache.line_spacing != text.line_spacing ||
      cache.style != static_cast<int>(text.font_style)) {
    TextLayoutSettings s;
    s.font_size = static_cast<float>(text.font_size);
    // Alignment counts across three columns, then down the rows: 5 gives column 2 and row 1.
    s.align_h = static_cast<TextAlignH>(alignment % 3);
    s.align_v = static_cast<TextAlignV>(alignment / 3);
    s.wrap = wrap;
    s.vertical_overflow = text.vertical_overflow;
    s.line_spacing = text.line_spacing;
    s.best_fit = text.best_fit;
    s.min_size = static_cast<float>(text.min_size);
    s.max_size = static_cast<float>(text.max_size);
    s.italic = italic;
    cache.owner = Handle<Text>(const_cast<Text*>(&text));
    cache.text = text.text;
    cache.font = font_name;
    cache.size = size;
    cache.font_size = text.font_size;
    cache.alignment = alignment;
    cache.wrap = wrap;
    cache.overflow = text.vertical_overflow;
    cache.best_fit = text.best_fit;
    cache.min_size = text.min_size;
    cache.max_size = text.max_size;
    cache.line_spacing = text.line_spacing;
    cache.style = static_cast<int>(text.font_style);
    cache.layout = layout_text(*font, text.text, size, s);
  }
  const TextLayout& layout = cache.layout;
  if (layout.glyphs.empty()) return;
  out.use(font->atlas().get(), clip);
  // How much of the distance field one screen pixel spans, for a crisp edge.
  float pixels_per_unit = std::sqrt(std::abs(glm::determinant(g.local_to_screen.linear)));
  // The root of the determinant is a single average scale: stretching by 2 across and 8 up counts
  // as 4. A layout font size of 12 then covers 48 screen pixels, and each of them spans
  // kAtlasPixelHeight / 48 atlas pixels. The lower limit avoids dividing by zero for a collapsed
  // element.
  float atlas_pixels_per_screen_pixel = Font::kAtlasPixelHeight / std::max(layout.font_size * pixels_per_unit, 1e-3f);
  // A threshold of 0.44 in place of 0.5 moves the glyph's edge outwards, which makes the strokes
  // thicker.
  Vec2 sdf(Font::kDistanceScale / 255.f * atlas_pixels_per_screen_pixel, thicken ? 0.44f : 0.5f);
  uint32_t packed = pack_color(color);
  Mapper map{g};
  Vec2 origin = g.local_rect.min;
  for (const LaidOutGlyph& q : layout.glyphs) {
    Vec2 a = origin + q.min, b = origin + q.max;
    // Italics lean around the baseline, so letters keep their footing. With a shear of 0.2, a top
    // 10 above the baseline moves right by 2 and a bottom 2 below it moves left by 0.4.
    float lean_bottom = (q.min.y - q.baseline) * layout.shear, lean_top = (q.max.y - q.baseline) * layout.shear;
    const Vec2 corners[4] = {map({a.x + lean_bottom, a.y}), map({a.x + lean_top, b.y}), map({b.x + lean_top, b.y}),
                             map({b.x + lean_bottom, a.y})};
    const Vec2 uvs[4] = {q.uv_min, {q.uv_min.x, q.uv_max.y}, q.uv_max, {q.uv_max.x, q.uv_min.y}};
    out.quad(corners, uvs, packed, sdf);
  }
}

}  // namespace offroad
