/*
 * Works out how many pixels one canvas unit takes and tells an outermost canvas from a nested one.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"

namespace offroad {

float Canvas::scale_factor_for(Vec2 screen) const {
  // A zero or negative size would break the division or the logarithm below, so such sizes use the
  // fixed factor, or 1 if that is not positive.
  if (scale_mode == CanvasScaleMode::ConstantPixelSize || reference_resolution.x <= 0 || reference_resolution.y <= 0 ||
      screen.x <= 0 || screen.y <= 0)
    return scale_factor > 0 ? scale_factor : 1.f;
  float m = clamp01(match_width_or_height);
  // With reference 1920×1080, screen 3840×1080 and m = 0.5, the logs are 1 and 0, giving 2^0.5,
  // about 1.41.
  float log_w = std::log2(screen.x / reference_resolution.x);
  float log_h = std::log2(screen.y / reference_resolution.y);
  return std::exp2(log_w * (1 - m) + log_h * m);
}

bool Canvas::is_root() const {
  GameObject* parent = game_object().parent();
  return !parent || !parent->get_component_in_parent<Canvas>();
}

void Canvas::register_type(TypeRegistry& registry) {
  registry.add<Canvas>("Canvas")
      .field("sort_order", &Canvas::sort_order)
      .field("override_sorting", &Canvas::override_sorting)
      .field("scale_mode", &Canvas::scale_mode)
      .field("reference_resolution", &Canvas::reference_resolution)
      .field("match_width_or_height", &Canvas::match_width_or_height)
      .field("scale_factor", &Canvas::scale_factor)
      .field("world_objects_first", &Canvas::world_objects_first)
      .operation_fn<bool>("set_enabled", [](Canvas& c, bool on) { c.set_enabled(on); });
}

}  // namespace offroad
