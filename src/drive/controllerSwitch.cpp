/*
 * Saves, applies and shows the steering choice, all in apply_scheme: it stores the scheme, tells
 * the input provider, repaints the buttons and then passes the scheme to DriveSceneSetup.
 * on_enable only repaints from the stored value.
 */
#include "drive/controllerSwitch.h"

#include "drive/DriveSceneSetup.h"
#include "drive/level_objects.h"
#include "progress/game_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/vehicle/mobile_input_provider.h"
#include "progress/pref_keys.h"

namespace offroad {

namespace {
// The button's own graphic comes first; if that is not an Image, the one on the button's object is
// used, which may be null.
Image* image_of(Button& button) {
  if (auto* image = dynamic_cast<Image*>(button.graphic())) return image;
  return button.get_component<Image>();
}
}  // namespace

void controllerSwitch::on_enable() { ChangeControllerBtn(progress::get_int(engine(), keys::SwitchCN, 0)); }

void controllerSwitch::ChangeControllerBtn(int i) {
  // All choices are reset first, so an index outside the list, such as 2 with two buttons, leaves
  // none highlighted.
  for (const Handle<Button>& choice : Controller)
    if (Button* button = choice.get())
      if (Image* image = image_of(*button)) image->sprite = UnSelect;
  if (i < 0 || static_cast<size_t>(i) >= Controller.size()) return;
  if (Button* button = Controller[i].get())
    if (Image* image = image_of(*button)) image->sprite = Select;
}

void controllerSwitch::apply_scheme(int scheme) {
  progress::set_int(engine(), keys::SwitchCN, scheme);
  if (MobileInputProvider* provider = MobileInputProvider::find(engine())) provider->SteeringHandle = scheme == 0;
  ChangeControllerBtn(scheme);
  if (DriveSceneSetup* setup = DriveSceneSetup::Instance.get()) {
    setup->SwitchCN = scheme;
    setup->SwitchControl();
  }
}

void controllerSwitch::ChangeToStreeing() { apply_scheme(0); }

void controllerSwitch::ChangeToArrow() { apply_scheme(1); }

}  // namespace offroad
