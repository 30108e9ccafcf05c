#pragma once
// What a slider and a scrollbar share: the axis their direction runs along, whether it
// runs backwards, and where a pointer lies along a track as a fraction of it.
#include <optional>

#include "platform/core/math.h"
#include "platform/ui/ui_enums.h"

namespace offroad {

class GameObject;

struct SliderAxis {
  SliderDirection direction = SliderDirection::LeftToRight;

  // 0 horizontal, 1 vertical.
  int index() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  }
  bool reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  }
  // A value 0..1 along the direction to a position 0..1 along the axis, and back.
  float to_axis(float value) const { return reversed() ? 1 - value : value; }

  // The pointer's place along `track` as a fraction of its free length (the track minus a
  // handle of `handle_fraction` of it, measured from the handle's centre), in the
  // direction's sense. `grab_offset` is where on the handle the finger holds it. Nothing
  // when the track has no size on screen.
  std::optional<float> pointer_fraction(const GameObject& track, Vec2 screen_point, Vec2 grab_offset = {0, 0},
                                        float handle_fraction = 0) const;
  // The pointer's position in the track's local space (for grab offsets).
  std::optional<Vec2> local_point(const GameObject& track, Vec2 screen_point) const;
};

}  // namespace offroad
