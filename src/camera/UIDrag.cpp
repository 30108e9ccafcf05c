/*
 * Passes drag movement to the chase camera and holds isPressing until the drag ends.
 */
#include "camera/UIDrag.h"

#include "camera/CustomCamera.h"

namespace offroad {

void UIDrag::on_drag(PointerEvent& event) {
  isPressing = true;
  if (CustomCamera* camera = cam.get()) camera->OnDrag(event.delta);
}

void UIDrag::on_end_drag(PointerEvent&) { isPressing = false; }

}  // namespace offroad
