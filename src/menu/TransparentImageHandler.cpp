/*
 * Asks for the banner once, in start(), so one that becomes ready later does not switch the object
 * back on here.
 */
#include "menu/TransparentImageHandler.h"

#include "ads/MediationHandler.h"

namespace offroad {

void TransparentImageHandler::awake() { mediationHandler = MediationHandler::find(engine()); }

void TransparentImageHandler::start() {
  MediationHandler* m = mediationHandler.get();
  bool ready = false;
  try {
    // A throw leaves ready false, with the same result as having no handler.
    ready = m && m->IsSmallBannerReady();
  } catch (const std::exception& e) {
    log(fmt::format("ex-{}", e.what()));
  }
  game_object().set_active(ready);
}

}  // namespace offroad
