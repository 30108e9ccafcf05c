#pragma once
// What a pointer (the mouse, a finger, or a press made by code) is doing, as handed to
// the UI components that react to it.
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace offroad {

class GameObject;

// Pointer ids: the left mouse button is -1, fingers are their touch ids (0, 1, ...),
// presses made by code (automation, keyboard and gamepad controls) start at 1000.
inline constexpr int kMousePointerId = -1;
inline constexpr int kFirstVirtualPointerId = 1000;

struct PointerEvent {
  int pointer_id = kMousePointerId;
  Vec2 position{0, 0};        // screen pixels, origin top-left, y down
  Vec2 delta{0, 0};           // pixels moved since this pointer's last event
  Vec2 press_position{0, 0};  // where it went down
  Vec2 scroll_delta{0, 0};    // mouse wheel (scroll events only), y up = away from the player
  double press_time = 0;      // real seconds since start-up when it went down
  int click_count = 0;
  bool dragging = false;
  // A handler of the potential-drag call may clear this so that dragging starts at the
  // first movement (sliders, the steering wheel) instead of after a few pixels.
  bool use_drag_threshold = true;

  Handle<GameObject> raycast_object;  // the topmost raycast target under the pointer now
  Handle<GameObject> press_object;    // the object that took the pointer down
  Handle<GameObject> drag_object;     // the object that takes the drag

  bool is_virtual() const { return pointer_id >= kFirstVirtualPointerId; }
};

}  // namespace offroad
