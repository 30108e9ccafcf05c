/*
 * Disables its button for timeToWait after a click, then enables it again. awake() looks the
 * button up before start() adds the listener.
 */
#include "menu/ButtonClicks.h"

#include "platform/ui/button.h"

namespace offroad {

void ButtonClicks::awake() { btn = get_component<Button>(); }

void ButtonClicks::start() {
  if (Button* button = btn.get()) button->add_click_listener([this] { ClickButton(); });
}

void ButtonClicks::ClickButton() {
  // While a wait is running, further calls are dropped, so only one ReEnableButton() is pending.
  if (pending_) return;
  if (Button* button = btn.get()) button->set_interactable(false);
  pending_ = true;
  invoke([this] { ReEnableButton(); }, timeToWait, "ReEnableButton");
}

void ButtonClicks::ReEnableButton() {
  pending_ = false;
  if (Button* button = btn.get()) button->set_interactable(true);
}

}  // namespace offroad
