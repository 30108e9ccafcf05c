/*
 * Publishes the latest awakened instance and, on each enable, calls lOADAD if a menu exists.
 */
#include "menu/shop.h"

#include "menu/MainMenuHandler.h"

namespace offroad {

void shop::awake() { Instance = this; }

void shop::on_enable() {
  if (MainMenuHandler* menu = MainMenuHandler::Instance(engine())) menu->lOADAD();
}

}  // namespace offroad
