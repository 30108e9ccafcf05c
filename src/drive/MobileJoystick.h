#pragma once
// An on-screen joystick: a knob dragged inside a circle of `radius` canvas pixels; reports
// its horizontal and vertical values in -1..1 and springs back to the centre when let go.
#include "platform/core/core.h"
#include "platform/ui/pointer_handlers.h"

namespace offroad {

class MobileJoystick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
 public:
  float radius = 120;             // screen pixels of full deflection
  Handle<GameObject> knob;        // the picture that follows the finger
  Vec2 value{0, 0};               // x right, y up, each -1..1

  float horizontal() const { return value.x; }
  float vertical() const { return value.y; }

  void on_disable() override;
  void on_pointer_down(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;
  void on_pointer_up(PointerEvent& event) override;

  // The value for a pointer at `pointer` (screen pixels, y down) with the stick's centre at
  // `centre`.
  void MoveTo(Vec2 centre, Vec2 pointer);

 private:
  void show_knob();
};

}  // namespace offroad
