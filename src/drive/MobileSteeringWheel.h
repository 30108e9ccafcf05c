#pragma once
// The on-screen steering wheel: turned by dragging around its centre, up to
// `maximumSteeringAngle` either way, and turning back to the centre when let go. Its angle
// goes to the vehicle input provider (SteeringHandle on: steering = angle / maximum). With
// no finger on it, the keyboard's "Horizontal" axis turns it, so desktop players can
// steer with the wheel scheme too.
#include "platform/core/core.h"
#include "platform/ui/pointer_handlers.h"

namespace offroad {

class MobileSteeringWheel : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler,
                            public InitializePotentialDragHandler {
 public:
  float maximumSteeringAngle = 200;  // degrees either way
  float wheelReleasedSpeed = 350;    // degrees per second back to the centre
  float angle = 0;                   // degrees now, positive to the right

  // -1..1: the angle over its maximum.
  float value() const { return maximumSteeringAngle > 0 ? angle / maximumSteeringAngle : 0.f; }
  bool held() const { return held_; }

  void update() override;
  void on_disable() override;
  void on_pointer_down(PointerEvent& event) override;
  void on_initialize_potential_drag(PointerEvent& event) override;
  void on_drag(PointerEvent& event) override;
  void on_pointer_up(PointerEvent& event) override;

  // Turns the wheel by a pointer moving from `from` to `to` (screen pixels, y down) around
  // `centre`; returns the new angle.
  float TurnBy(Vec2 centre, Vec2 from, Vec2 to);

 private:
  void publish();
  bool held_ = false;
  Vec2 last_pointer_{0, 0};
};

}  // namespace offroad
