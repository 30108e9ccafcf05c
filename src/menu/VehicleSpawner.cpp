/*
 * Passes the panel's opening and closing on to the main menu handler, and does nothing when there
 * is none.
 */
#include "menu/VehicleSpawner.h"

#include "menu/MainMenuHandler.h"
#include "progress/progress.h"

namespace offroad {

void VehicleSpawner::on_enable() {
  MainMenuHandler* menu = MainMenuHandler::Instance(engine());
  if (!menu) return;
  // Tried_VehicleReset() runs in place of SpawnCar(), not before it.
  if (GlobalScripts::Playertried_Selectedfortry)
    menu->Tried_VehicleReset();
  else
    menu->SpawnCar();
}

void VehicleSpawner::on_disable() {
  if (MainMenuHandler* menu = MainMenuHandler::Instance(engine())) menu->HideCars();
}

}  // namespace offroad
