#pragma once
// A full-screen drag surface that swings the chase camera around the vehicle.
#include "platform/core/core.h"
#include "platform/ui/pointer_handlers.h"

namespace offroad {

class CustomCamera;

class UIDrag : public Component, public DragHandler, public EndDragHandler {
 public:
  bool isPressing = false;
  Handle<CustomCamera> cam;
  bool isFlyingCarCam = false;  // kept for the scenes; nothing reads it

  void on_drag(PointerEvent& event) override;
  void on_end_drag(PointerEvent& event) override;
};

}  // namespace offroad
