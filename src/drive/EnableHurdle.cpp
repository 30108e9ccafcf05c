/*
 * Activates the linked hurdle when called; with an empty handle nothing happens.
 */
#include "drive/EnableHurdle.h"

namespace offroad {

void EnableHurdle::EnableNextHurdle() {
  if (GameObject* next = NextHurdle.get()) next->set_active(true);
}

}  // namespace offroad
