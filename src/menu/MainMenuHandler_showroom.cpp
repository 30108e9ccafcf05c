// MainMenuHandler: the vehicle showroom. One copy of each catalogue vehicle stands ready on
// the turntable spot; paging shows one at a time with the buttons its ownership calls for
// (buy with coins and try with a video, or select), and confirming stores the vehicle the
// next drive spawns.
#include <algorithm>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/MediationHandler.h"
#include "ads/guarded_ad_call.h"
#include "analytics/custom_analytics.h"
#include "menu/CameraMotionControls.h"
#include "menu/MainMenuHandler.h"
#include "menu/PlayerCars.h"
#include "menu/menu_operation_argument.h"
#include "platform/render/particle_system.h"
#include "platform/scene_io/scene_file.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/progress.h"

namespace offroad {

namespace {

void set_active(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->set_active(active);
}

void set_active(const Handle<Button>& button, bool active) {
  if (Button* b = button.get()) b->game_object().set_active(active);
}

// What a showroom copy keeps of a drive-scene vehicle: its looks. The driving, the sounds,
// the course pointer and the hazard effects stay in the drive scenes (and so do their
// references to the drive scene's dialogs).
bool kept_in_showroom(const nlohmann::json& component) {
  static constexpr std::string_view kLooks[] = {"MeshRenderer", "ModelInstance", "Light"};
  auto type = component.find("type");
  if (type == component.end() || !type->is_string()) return false;
  const std::string name = type->get<std::string>();
  return std::find(std::begin(kLooks), std::end(kLooks), name) != std::end(kLooks);
}

void strip_to_looks(nlohmann::json& node) {
  node.erase("tag");
  if (auto components = node.find("components"); components != node.end() && components->is_array()) {
    nlohmann::json kept = nlohmann::json::array();
    for (auto& c : *components)
      if (kept_in_showroom(c)) kept.push_back(c);
    *components = std::move(kept);
  }
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    nlohmann::json kept = nlohmann::json::array();
    for (auto& child : *children) {
      if (child.is_object() && child.value("name", "") == "Arrow") continue;  // the course pointer
      strip_to_looks(child);
      kept.push_back(std::move(child));
    }
    *children = std::move(kept);
  }
}

// The box a finger grabs the vehicle by (to turn it on the turntable): the drive scene's
// body box, reaching down to the floor so the wheels count too. Null without a body box.
nlohmann::json pick_box(const nlohmann::json& node) {
  auto components = node.find("components");
  if (components == node.end() || !components->is_array()) return nullptr;
  for (const auto& c : *components) {
    if (c.value("type", "") != "BoxCollider") continue;
    const auto size = c.value("size", std::vector<float>{1, 1, 1});
    const auto center = c.value("center", std::vector<float>{0, 0, 0});
    if (size.size() != 3 || center.size() != 3) return nullptr;
    const float top = center[1] + size[1] / 2;
    if (top <= 0) return nullptr;
    return {{"type", "BoxCollider"}, {"size", {size[0], top, size[2]}}, {"center", {center[0], top / 2, center[2]}}};
  }
  return nullptr;
}

}  // namespace

GameObject* MainMenuHandler::BuildShowroomCopy(const std::string& template_name) {
  Engine& e = engine();
  SceneFileLoader loader(e, e.app().shipped_data_path);
  nlohmann::json node;
  try {
    node = read_json_file(loader.template_path(template_name));
  } catch (const std::exception& failure) {
    log_error(fmt::format("GG >> the showroom cannot show '{}': {}", template_name, failure.what()), this);
    return nullptr;
  }
  if (!node.is_object() || node.contains("template")) {
    log_error(fmt::format("GG >> the showroom cannot show '{}': not a vehicle template", template_name), this);
    return nullptr;
  }
  nlohmann::json grab = nlohmann::json::object();
  try {
    grab = pick_box(node);
  } catch (const nlohmann::json::exception&) {
    grab = nullptr;  // a malformed body box: the vehicle shows, it just cannot be turned by hand
  }
  strip_to_looks(node);
  if (!grab.is_null()) node["components"].push_back(grab);
  // Named as a copy of the template: the ownership key is this name + "Owned".
  node["name"] = template_name + "(Clone)";
  node["active"] = false;
  Scene& scene = game_object().scene();
  const size_t before = scene.roots().size();
  std::string error;
  const bool built = loader.build_scene(scene, nlohmann::json{{"objects", nlohmann::json::array({node})}},
                                        loader.template_path(template_name).string(), error);
  GameObject* copy = scene.roots().size() > before ? scene.roots()[before].get() : nullptr;
  if (!built || !copy) {
    if (copy) e.destroy_immediate(copy);
    log_error(fmt::format("GG >> the showroom cannot show '{}': {}", template_name, error), this);
    return nullptr;
  }
  e.awaken(*copy);
  // On the stage, so that the copies leave the screen with the showroom.
  if (GameObject* spot = carSpawnLocation.get(); spot && spot->parent()) copy->set_parent(spot->parent(), false);
  return copy;
}

PlayerCars& MainMenuHandler::catalogue() const { return PlayerCars::Instance(engine()); }

void MainMenuHandler::CreateCars() {
  Engine& e = engine();
  PlayerCars& cars = catalogue();
  for (auto& copy : createdCars)
    if (GameObject* o = copy.get()) e.destroy_immediate(o);
  createdCars.assign(static_cast<size_t>(cars.count()), Handle<GameObject>());
  currentCarControllers.assign(static_cast<size_t>(cars.count()), Handle<GameObject>());
  // Each vehicle's drive-scene template, cut down to a display model, inactive until shown.
  for (int index = 0; index < cars.count(); ++index)
    createdCars[static_cast<size_t>(index)] = BuildShowroomCopy(cars.cars[static_cast<size_t>(index)].playerCarShowcase);
}

void MainMenuHandler::SpawnCar() {
  PlayerCars& cars = catalogue();
  if (cars.cars.empty() || carIndex < 0 || carIndex >= cars.count()) return;
  Engine& e = engine();
  PlayerCars::Cars& car = cars.cars[static_cast<size_t>(carIndex)];
  const std::string key = keys::vehicle_owned(cars.CopyName(carIndex));
  if (car.price <= 0 || car.unlocked) progress::set_int(e, key, 1);

  Text* label = nullptr;
  if (Button* buy = buyCarButton.get()) label = buy->get_component_in_children<Text>(true);
  if (progress::get_int(e, key) == 1) {
    car.unlocked = true;
    if (label) label->set_text("");
    set_active(buyCarButton, false);
    set_active(selectCarButton1, true);
    set_active(TryCar, false);
  } else {
    set_active(selectCarButton1, false);
    set_active(TryCar, true);
    set_active(buyCarButton, true);
    if (label) label->set_text(fmt::format("BUY FOR {}", car.price));
  }

  const GameObject* spot = carSpawnLocation.get();
  for (auto& copy : createdCars) {
    GameObject* o = copy.get();
    if (!o) continue;
    o->set_active(false);
    if (spot) o->transform().set_position_and_rotation(spot->transform().position(), spot->transform().rotation());
  }
  if (ParticleSystem* effect = spawnParticleEffect.get()) effect->Play();
  if (static_cast<size_t>(carIndex) < createdCars.size()) {
    currentCar = createdCars[static_cast<size_t>(carIndex)];
    set_active(currentCar, true);
  }
}

void MainMenuHandler::HideCars() {
  for (auto& copy : createdCars) set_active(copy, false);
}

void MainMenuHandler::HighlightPick(int index) {
  for (auto& flare : btnFlares) set_active(flare, false);
  if (index >= 0 && static_cast<size_t>(index) < btnFlares.size()) set_active(btnFlares[static_cast<size_t>(index)], true);
}

// The arrows move the pick row's highlight too, so that it marks the vehicle on show.
void MainMenuHandler::PositiveCarIndex() {
  const int count = static_cast<int>(createdCars.size());
  carIndex = carIndex + 1 >= count ? 0 : carIndex + 1;
  HighlightPick(carIndex);
  SpawnCar();
}

void MainMenuHandler::NegativeCarIndex() {
  const int count = static_cast<int>(createdCars.size());
  carIndex = carIndex - 1 < 0 ? std::max(count - 1, 0) : carIndex - 1;
  HighlightPick(carIndex);
  SpawnCar();
}

void MainMenuHandler::PositiveCarIndex(int Index) {
  carIndex = Index;
  HighlightPick(carIndex);
  // An index past the row, or below it, shows the first vehicle.
  if (carIndex >= static_cast<int>(createdCars.size()) || carIndex < 0) carIndex = 0;
  SpawnCar();
}

void MainMenuHandler::PositiveCarIndexButton(const std::string& index) {
  if (auto value = menu_index_argument(index, "MainMenuHandler.PositiveCarIndex"))
    PositiveCarIndex(*value);
  else if (index.empty())
    PositiveCarIndex();
}

void MainMenuHandler::BuyCar() {
  PlayerCars& cars = catalogue();
  if (!cars.valid(carIndex)) return;
  Engine& e = engine();
  const int price = cars.cars[static_cast<size_t>(carIndex)].price;
  const int balance = progress::get_int(e, keys::Currency);
  if (balance < price) {
    HideCars();
    set_active(NotEnoughCurrencyPanel, true);
    return;
  }
  progress::set_int(e, keys::Currency, balance - price);
  cars.MarkOwned(e, carIndex);
  SpawnCar();
}

void MainMenuHandler::OnPress_RewardedVideo() {
  Handle<MainMenuHandler> self(this);
  guarded_ad_call(
      mediationHandler.get(),
      [self](MediationHandler& m) {
        m.showRewardedVideoAd([self] {
          if (MainMenuHandler* menu = self.get()) menu->Try_ThisVehicle();
        });
      },
      [](std::string_view) { CustomAnalytics::logDesignEvent("Reward not Available!"); });
}

void MainMenuHandler::Try_ThisVehicle() {
  Engine& e = engine();
  catalogue().GrantTrial(e, carIndex);
  GlobalScripts::Currentplayer_Selectedfortry = true;
  SpawnCar();
  progress::set_int(e, keys::RewardedCarGiven, 1);
}

void MainMenuHandler::Try_ThisVehicle(int index) {
  catalogue().GrantTrial(engine(), index);
  GlobalScripts::Currentplayer_Selectedfortry = true;
  log(fmt::format("Try_ThisVehicle :{}", Constants::triedvehicleindexs.size()));
  for (int tried : Constants::triedvehicleindexs) log(fmt::format("Try_ThisVehicle :{}", tried));
}

void MainMenuHandler::Try_ThisVehicleButton(const std::string& index) {
  if (auto value = menu_index_argument(index, "MainMenuHandler.Try_ThisVehicle"))
    Try_ThisVehicle(*value);
  else if (index.empty())
    Try_ThisVehicle();
}

void MainMenuHandler::Tried_VehicleReset() {
  PlayerCars& cars = catalogue();
  for (int index : Constants::triedvehicleindexs) {
    cars.TakeBackTrial(engine(), index);  // a vehicle bought or awarded since stays owned
    GlobalScripts::Currentplayer_Selectedfortry = false;
  }
  // The drive that ended these trials has been accounted for: a trial taken after it is
  // the player's until that one is driven.
  GlobalScripts::Playertried_Selectedfortry = false;
  SpawnCar();
}

void MainMenuHandler::SelectCar() {
  Engine& e = engine();
  if (progress::get_int(e, keys::Quality) == 1) {
    ApplySavedGraphicsSettings();
  } else if (Renderer* renderer = e.services().get<Renderer>()) {
    renderer->quality_settings().set_level(0, true);
  }
  log(fmt::format("carIndex :{}", carIndex));
  progress::set_int(e, keys::SelectedPlayerCarIndex, carIndex);
  e.time().time_scale = 1;
}

void MainMenuHandler::ApplySavedGraphicsSettings() {
  // The settings panel applies the graphics choices the player saved.
  Engine& e = engine();
  bool applied = false;
  e.visit_objects([&](GameObject& o) {
    for (const auto& c : o.components())
      if (c->type_name() == "Settings" && c->type() && c->type()->find_operation("ApplySettings")) {
        std::string error;
        if (!e.registry().call(*c, "ApplySettings", {}, &error)) log_error(error, this);
        applied = true;
        return false;
      }
    return true;
  });
  if (!applied) log("GG >> no settings panel to apply the saved graphics settings");
}

void MainMenuHandler::SendCarEvent() { CustomAnalytics::logDesignEvent(fmt::format("Selected_Vehicle_{}", carIndex + 1)); }

void MainMenuHandler::unlockjeepDay2() { catalogue().MarkOwned(engine(), 1); }
void MainMenuHandler::unlockjeepDay7() { catalogue().MarkOwned(engine(), 8); }
void MainMenuHandler::unlockjeepDay10() { catalogue().MarkOwned(engine(), 3); }
void MainMenuHandler::unlockjeepDay15() {
  PlayerCars& cars = catalogue();
  for (int index = 0; index < cars.count(); ++index) cars.MarkOwned(engine(), index);
}

void MainMenuHandler::PointerDown() { screenTouched = true; }
void MainMenuHandler::PointerUP() { screenTouched = false; }

void MainMenuHandler::StartShowroom() {
  if (GameObject* camera = mainMenuCamera.get()) cam = camera->get_component<CameraMotionControls>();
}

void MainMenuHandler::ShowroomFrame() {
  // Holding the screen to turn the camera clears the controls away and draws the camera in.
  set_active(vehicalSelectionUI, !screenTouched);
  const float aim = screenTouched ? 3.7f : 4.6f;
  if (CameraMotionControls* orbit = cam.get())
    orbit->zAxisDistance = lerp(orbit->zAxisDistance, aim, time().delta_time * 4);
}

}  // namespace offroad
