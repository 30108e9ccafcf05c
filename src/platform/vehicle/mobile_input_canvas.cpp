/*
 * Registers the component's object as the provider's canvas on awake and withdraws it on destroy;
 * with no provider installed, neither does anything.
 */
#include "platform/vehicle/mobile_input_canvas.h"

#include "platform/vehicle/mobile_input_provider.h"

namespace offroad {

void MobileInputCanvas::awake() {
  if (MobileInputProvider* p = MobileInputProvider::find(engine())) p->canvas = Handle<GameObject>(&game_object());
}

void MobileInputCanvas::on_destroy() {
  MobileInputProvider* p = MobileInputProvider::find(engine());
  // Another canvas may have registered since, and its entry must stay.
  if (p && p->canvas.get() == &game_object()) p->canvas.reset();
}

}  // namespace offroad
