#pragma once
// A finger on the screen, as the game reads it.
#include "platform/core/math.h"

namespace offroad {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int finger_id = 0;          // small and stable for as long as the finger stays down
  Vec2 position{0, 0};        // screen pixels, origin top-left, y down
  Vec2 delta_position{0, 0};  // moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// One pointer happening of this frame, in the order they came (the UI routes these).
enum class PointerPhase { Down, Move, Up, Cancel, Scroll };

struct PointerInput {
  int pointer_id = -1;  // -1 the left mouse button, else the finger id
  PointerPhase phase = PointerPhase::Move;
  Vec2 position{0, 0};
  Vec2 scroll{0, 0};    // Scroll: wheel notches, y up = away from the player
};

}  // namespace offroad
