// MainMenuHandler: the vehicle showroom. Until the showroom's turntable arrives the menu
// keeps the vehicle the player drove last: nothing is built or shown, and confirming
// stores the vehicle on show.
#include "menu/MainMenuHandler.h"
#include "progress/progress.h"

namespace offroad {

void MainMenuHandler::CreateCars() {}

void MainMenuHandler::SpawnCar() {}

void MainMenuHandler::SelectCar() {
  carIndex = progress::get_int(engine(), keys::SelectedPlayerCarIndex);
  progress::set_int(engine(), keys::SelectedPlayerCarIndex, carIndex);
}

}  // namespace offroad
