/*
 * Converts a screen point into a track's local space and from there into a fraction along the
 * slider's direction, giving nothing when the track can't be measured.
 */
#include "platform/ui/slider_axis.h"

#include "platform/ui/ui_layout.h"

namespace offroad {

std::optional<float> SliderAxis::pointer_fraction(const GameObject& track, Vec2 screen_point, Vec2 grab_offset,
                                                  float handle_fraction) const {
  auto area = ui_geometry_of(track);
  if (!area || !area->local_to_screen.invertible()) return std::nullopt;
  const int a = index();
  const float length = area->local_rect.size[a];
  const float free_length = length * (1 - handle_fraction);
  // A handle as long as the track has nowhere to go, and the division below would fail.
  if (free_length <= 0) return std::nullopt;
  Vec2 local = area->screen_to_local(screen_point) - grab_offset;
  // On a track of 200 with a 0.2 handle, a point 100 along gives 100 - 20 = 80 of 160 free, or
  // 0.5. Points beyond the ends fall outside 0..1.
  float start = local[a] - length * handle_fraction * 0.5f - area->local_rect.min[a];
  return to_axis(start / free_length);
}

std::optional<Vec2> SliderAxis::local_point(const GameObject& track, Vec2 screen_point) const {
  auto area = ui_geometry_of(track);
  if (!area || !area->local_to_screen.invertible()) return std::nullopt;
  return area->screen_to_local(screen_point);
}

}  // namespace offroad
