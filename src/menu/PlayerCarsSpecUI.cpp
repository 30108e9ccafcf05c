#include "menu/PlayerCarsSpecUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "menu/MainMenuHandler.h"
#include "menu/PlayerCars.h"
#include "menu/menu_operation_argument.h"
#include "platform/ui/text.h"
#include "progress/constants.h"
#include "progress/progress.h"

namespace offroad {

void PlayerCarsSpecUI::show(int index, bool active) {
  if (index < 0 || index >= count()) return;
  if (GameObject* panel = List[static_cast<size_t>(index)].get()) panel->set_active(active);
  if (active) refresh_price(index);
}

void PlayerCarsSpecUI::refresh_price(int index) {
  if (index < 0 || index >= count()) return;
  GameObject* panel = List[static_cast<size_t>(index)].get();
  GameObject* line = panel ? panel->find("Price") : nullptr;
  Text* text = line ? line->get_component<Text>() : nullptr;
  const PlayerCars& cars = PlayerCars::Instance(engine());
  if (!text || !cars.valid(index)) return;
  const int price = cars.cars[static_cast<size_t>(index)].price;
  // A vehicle lent for one drive by a video is owned only until the showroom takes it back.
  const auto& tried = Constants::triedvehicleindexs;
  const bool on_trial = std::find(tried.begin(), tried.end(), index) != tried.end() && !cars.Kept(index) && price > 0;
  std::string shown = !cars.IsOwned(engine(), index) ? (price <= 0 ? "FREE" : fmt::format("{} COINS", price))
                      : on_trial                     ? "ON TRIAL"
                                                     : "OWNED";
  if (text->text != shown) text->set_text(std::move(shown));
}

void PlayerCarsSpecUI::update() { refresh_price(carIndex); }

void PlayerCarsSpecUI::start() {
  // The stats describe the vehicle on the turntable, which the showroom opens on (vehicle 0
  // at each menu visit), not the one chosen last time: the same buttons page both from here.
  if (const MainMenuHandler* menu = MainMenuHandler::Instance(engine()))
    carIndex = menu->carIndex;
  else
    carIndex = progress::get_int(engine(), keys::SelectedPlayerCarIndex, 0);
  show(carIndex, true);
}

void PlayerCarsSpecUI::PositiveCarIndex() {
  show(carIndex, false);
  carIndex = carIndex + 1 >= count() ? 0 : carIndex + 1;
  show(carIndex, true);
}

void PlayerCarsSpecUI::PositiveCarIndex(int Index) {
  show(carIndex, false);
  carIndex = Index >= count() || Index < 0 ? 0 : Index;  // a bad index shows the first
  show(carIndex, true);
}

void PlayerCarsSpecUI::NegativeCarIndex() {
  show(carIndex, false);
  carIndex = carIndex - 1 < 0 ? count() - 1 : carIndex - 1;
  show(carIndex, true);
}

void PlayerCarsSpecUI::PositiveCarIndexButton(const std::string& index) {
  if (auto value = menu_index_argument(index, "PlayerCarsSpecUI.PositiveCarIndex"))
    PositiveCarIndex(*value);
  else if (index.empty())
    PositiveCarIndex();
}

}  // namespace offroad
