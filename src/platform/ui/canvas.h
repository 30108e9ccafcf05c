#pragma once
// The root of a screen of UI, drawn over the 3D view (screen-space overlay). Everything
// under it is laid out in canvas units scaled to the window:
//
//   ScaleWithScreenSize (the default): the reference resolution (1920×1080) is scaled by
//   the geometric blend of width and height ratios, weighted by match_width_or_height
//   (0 = follow the width, 1 = the height, 0.5 = halfway, so that a wider or taller window
//   than 16:9 neither crops nor shrinks the UI too much):
//     scale = (w / 1920)^(1 − m) · (h / 1080)^m
//   ConstantPixelSize: one canvas unit is `scale_factor` pixels.
//
// A disabled canvas hides everything under it and takes no pointers. Canvases with a
// higher sort order are drawn over those with a lower one (and take pointers first); a
// canvas nested in another shares its parent's order unless it overrides sorting.
//
// Pointers go to UI before the 3D world, except on a canvas with `world_objects_first`: a
// surface laid over a 3D stage (the showroom's drag area) gives a pointer to a 3D object
// under it that reacts to pointers, and keeps the pointers beside such objects.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_enums.h"

namespace offroad {

class TypeRegistry;

class Canvas : public Component {
 public:
  int sort_order = 0;
  bool override_sorting = false;  // nested canvases: use our own sort order
  CanvasScaleMode scale_mode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 reference_resolution{1920, 1080};
  float match_width_or_height = 0.5f;
  float scale_factor = 1;  // ConstantPixelSize
  bool world_objects_first = false;  // this canvas and the canvases nested in it

  // Pixels per canvas unit on a screen of this size.
  float scale_factor_for(Vec2 screen_size) const;
  // The outermost canvas above or at this one.
  bool is_root() const;

  static void register_type(TypeRegistry& registry);
};

}  // namespace offroad
