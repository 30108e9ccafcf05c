#pragma once
// Turns the scene's canvases into the UI draw list: images (simple, sliced, tiled and
// filled), raw images and texts, in canvas order and then hierarchy order, faded by
// canvas groups and clipped by rect masks. Text layouts are kept between frames while
// the text and its rectangle stay the same.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/handle.h"
#include "platform/render/font.h"
#include "platform/render/ui_draw_list.h"

namespace offroad {

class Engine;
class GameObject;
class Image;
class RawImage;
class Text;
struct ElementGeometry;

class UiPainter {
 public:
  // Paints every root canvas of the loaded scenes for a screen of this size.
  void paint(const Engine& engine, Vec2 screen_size, UiDrawList& out);

 private:
  void visit(const GameObject& object, const ElementGeometry& geometry, float alpha, const UiClip& clip, UiDrawList& out);
  void draw_image(const Image& image, const ElementGeometry& g, float alpha, const UiClip& clip, UiDrawList& out);
  void draw_raw_image(const RawImage& image, const ElementGeometry& g, float alpha, const UiClip& clip, UiDrawList& out);
  void draw_text(const Text& text, const ElementGeometry& g, float alpha, const UiClip& clip, UiDrawList& out);

  struct CachedText {
    Handle<Text> owner;
    std::string text;
    std::string font;
    Vec2 size{0, 0};
    int font_size = 0, min_size = 0, max_size = 0, alignment = 0, style = 0;
    bool wrap = true, overflow = false, best_fit = false;
    float line_spacing = 1;
    TextLayout layout;
  };
  // Sprites by name, held so that they are made once (and stay alive while drawn).
  TexturePtr sprite(const std::string& name);
  std::unordered_map<std::string, TexturePtr> sprites_;
  std::unordered_map<const Text*, CachedText> text_cache_;
  int frames_since_sweep_ = 0;
};

}  // namespace offroad
