#include "drive/DriveSceneSetup.h"

#include <random>

#include "analytics/custom_analytics.h"
#include "camera/CustomCamera.h"
#include "drive/ObjectiveHandler.h"
#include "drive/level_objects.h"
#include "progress/game_prefs.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/mobile_input_provider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"
#include "progress/global_scripts.h"
#include "progress/pref_keys.h"

namespace offroad {

namespace {

// Per-vehicle camera values; each mode has its own table.
constexpr DriveSceneSetup::CameraFit kStuntModeFits[] = {
    {"Offroad-Vehicle-1-with-Controls", 6.f, 1.7f, false, 0.f},
    {"Offroad-Vehicle-3-with-Controls", 6.38f, 2.66f, false, 0.f},
    {"Offroad-Vehicle-5-with-Controls", 6.38f, 2.66f, false, 0.f},
    {"Hummer", 5.5f, 0.5f, false, 0.f},
    {"V8", 7.2f, 3.22f, true, 0.44f},
    {"Jeep Blue", 6.f, 1.f, false, 0.f},
    {"Jeep Yellow", 6.f, 1.f, false, 0.f},
    {"Jeep Green", 6.f, 1.f, false, 0.f},
    {"car_6", 6.f, 1.f, false, 0.f},
};
constexpr DriveSceneSetup::CameraFit kOffroadFits[] = {
    {"MonsterTruck", 8.f, 1.7f, true, -11.45f},
    {"Land Cruisere", 5.25f, 1.2f, false, 0.f},
    {"Hummer", 7.f, 2.f, true, 1.f},
    {"Jeep Yellow", 6.31f, 1.09f, true, -1.47f},
    {"Offroad Vigo", 6.f, 1.7f, false, 0.f},
    {"V8", 6.39f, 2.66f, true, 0.44f},
    {"White Jeep", 6.f, 1.f, false, 0.f},
    {"Jeep Blue", 6.f, 1.f, false, 0.f},
    {"Jeep Green", 6.f, 1.f, false, 0.f},
};

template <class T>
T* at(const std::vector<Handle<T>>& items, int index) {
  return index >= 0 && static_cast<size_t>(index) < items.size() ? items[index].get() : nullptr;
}

}  // namespace

const DriveSceneSetup::CameraFit* DriveSceneSetup::CameraFitFor(GameMode mode, std::string_view copy_name) {
  auto find = [copy_name](const auto& table) -> const CameraFit* {
    for (const CameraFit& fit : table)
      if (copy_name.size() == fit.name.size() + 7 && copy_name.substr(0, fit.name.size()) == fit.name &&
          copy_name.substr(fit.name.size()) == "(Clone)")
        return &fit;
    return nullptr;
  };
  // The stunt scene drives the showroom's vehicles too; one its own table leaves out is
  // framed as the off-road scene frames it.
  if (mode == GameMode::Stunt) {
    const CameraFit* fit = find(kStuntModeFits);
    return fit ? fit : find(kOffroadFits);
  }
  // The night scene drives the off-road vehicles on an off-road layout.
  if (mode == GameMode::Offroad || mode == GameMode::Night) return find(kOffroadFits);
  return nullptr;
}

offroad::CustomCamera* DriveSceneSetup::camera_component() const {
  GameObject* rig = CustomCamera.get();
  return rig ? rig->get_component<offroad::CustomCamera>() : nullptr;
}

GameObject* DriveSceneSetup::spawn_copy(GameObject& vehicle_template, const Vec3& position, const Quat& rotation) {
  // Templates wait inactive in the scene; the copy is the one that drives.
  GameObject* copy = engine().instantiate(vehicle_template, position, rotation);
  if (copy && !copy->active_self()) copy->set_active(true);
  spawnedVehicle = copy;
  return copy;
}

void DriveSceneSetup::apply_camera_fit(GameMode mode) {
  GameObject* vehicle = spawnedVehicle.get();
  offroad::CustomCamera* cam = camera_component();
  if (!vehicle || !cam) return;
  if (const CameraFit* fit = CameraFitFor(mode, vehicle->name())) {
    cam->TPSDistance = fit->distance;
    cam->TPSHeight = fit->height;
    if (fit->has_pitch) cam->TPSPitchAngle = fit->pitch;
  }
}

void DriveSceneSetup::awake() {
  Instance = this;
  Engine& e = engine();

  SwitchCN = progress::get_int(e, keys::SwitchCN, 0);
  if (progress::get_int(e, keys::ControlSelected, 0) == 1) SwitchControl();

  mode_ = progress::selected_mode(e);
  if (mode_ == GameMode::Stunt) {
    Level_Index = progress::get_int(e, keys::SelectedLevelIndex, 0);
    if (GameObject* terrain = Terrain_Data.get()) terrain->set_active(true);
  } else if (mode_ == GameMode::Offroad || mode_ == GameMode::Night) {
    // The night scene plays one of the off-road layouts: the one it is configured with
    // (CurrentLevel as set in the scene).
    if (mode_ == GameMode::Offroad) CurrentLevel = layout_of(progress::get_int(e, keys::SelectedLevelIndex1, 0));
    Level_Index = CurrentLevel;
    if (Level_Index > 5)
      if (GameObject* terrain = Terrain_Data.get()) terrain->set_active(false);
    if (GameObject* water = Water_Data.get()) water->set_active(Level_Index != 1);
  }

  if (mode_ != GameMode::None) {
    // The mission shown on the HUD is the one of the level being played.
    GlobalScripts::CurrLevelIndex = Level_Index;
    Selected_Vehicles = progress::get_int(e, keys::SelectedPlayerCarIndex, 0);
    const int templates = static_cast<int>(selectableVehicles.size());
    const bool in_range = Selected_Vehicles >= 0 && Selected_Vehicles < templates && Level_Index >= 0 &&
                          Level_Index < static_cast<int>(SpawnPointsForVehicles.size());
    GameObject* chosen = nullptr;
    GameObject* spawn_point = nullptr;
    if (in_range) {
      spawn_point = at(SpawnPointsForVehicles, Level_Index);
      const int index = LevelVehicleIndex(Selected_Vehicles);
      chosen = at(selectableVehicles, index);
      fallback_vehicle_ = index;
    } else if (templates > 0) {
      // A vehicle or level index beyond the scene (a damaged store or an older save): the
      // stunt mode draws a vehicle at random, the others take the first. Either is placed
      // at the first spawn point, and the respawn a second later keeps that choice.
      int index = 0;
      if (mode_ == GameMode::Stunt) {
        std::random_device seed;
        std::mt19937 random(seed());
        index = std::uniform_int_distribution<int>(0, templates - 1)(random);
      }
      log(fmt::format("GG >> vehicle {} / level {} is not in this scene; driving vehicle {}", Selected_Vehicles,
                      Level_Index, index));
      chosen = at(selectableVehicles, index);
      spawn_point = at(SpawnPointsForVehicles, 0);
      fallback_vehicle_ = index;
      use_fallback_ = true;
    }
    if (chosen && spawn_point) {
      spawn_copy(*chosen, spawn_point->transform().position(), spawn_point->transform().rotation());
      apply_camera_fit(mode_);
    }
    if (GameObject* group = at(LevelsObjects, Level_Index)) group->set_active(true);
  }

  invoke("OnPressResetVehicle", 1.0f);
}

int DriveSceneSetup::LevelVehicleIndex(int selected) const {
  // The first four levels of modes 1 and 2 are driven with the vehicle whose index is the
  // level's, unless the player has just taken a trial vehicle.
  const Engine& e = engine();
  if (progress::get_int(e, keys::RewardedCarGiven, 0) != 0) return selected;
  if (mode_ == GameMode::Stunt) {
    const int level = progress::get_int(e, keys::SelectedLevelIndex, 0);
    if (level <= 3) return level;
  } else if (mode_ == GameMode::Offroad) {
    const int level = progress::get_int(e, keys::SelectedLevelIndex1, 0);
    if (level <= 3) return level;
  }
  return selected;
}

void DriveSceneSetup::OnPressResetVehicle() {
  Engine& e = engine();
  if (GameObject* old = spawnedVehicle.get()) {
    // A vehicle that was already driving is replaced by one that starts by itself, however
    // the respawn was asked for (the reset button, a drowning, a script): the player must
    // never be left with a vehicle whose engine is off and no start button on screen.
    if (VehicleController* controller = old->get_component<VehicleController>(); controller && controller->engine_running)
      isRespawn = true;
    // The old copy leaves now: its components must not see the new copy's frame.
    old->set_active(false);
    e.destroy(old);
  }
  spawnedVehicle.reset();

  Selected_Vehicles = LevelVehicleIndex(Selected_Vehicles);
  int vehicle_index = Selected_Vehicles;
  if (use_fallback_ && at(selectableVehicles, vehicle_index) == nullptr) vehicle_index = fallback_vehicle_;
  GameObject* vehicle_template = at(selectableVehicles, vehicle_index);

  ObjectiveHandler* handler = OH.get();
  if (handler && handler->ProgressStart) {
    const int level = mode_ == GameMode::Stunt ? progress::get_int(e, keys::SelectedLevelIndex, 0) : CurrentLevel;
    GameObject* reset_point = nullptr;
    if (level >= 0 && static_cast<size_t>(level) < handler->AllObjectives.size()) {
      const Level& data = handler->AllObjectives[level];
      const int reached = handler->Progress - 1;
      if (reached >= 0 && static_cast<size_t>(reached) < data.All.size() && !data.All[reached].AsociatedObjects.empty())
        reset_point = data.All[reached].AsociatedObjects.front().ResetPosition.get();
    }
    if (vehicle_template && reset_point) {
      spawn_copy(*vehicle_template, reset_point->transform().position() + Vec3(1.5f, 1.5f, 1.5f),
                 reset_point->transform().rotation());
      log(fmt::format("GG >> vehicle respawned at objective {}", handler->Progress - 1));
    }
  } else if (mode_ != GameMode::None) {
    GameObject* spawn_point = at(SpawnPointsForVehicles, Level_Index);
    if (!spawn_point && use_fallback_) spawn_point = at(SpawnPointsForVehicles, 0);
    if (vehicle_template && spawn_point)
      spawn_copy(*vehicle_template, spawn_point->transform().position(), spawn_point->transform().rotation());
  }

  if (GameObject* vehicle = spawnedVehicle.get())
    if (offroad::CustomCamera* cam = customCam.get()) cam->playerCar = vehicle;
}

void DriveSceneSetup::SwitchControl() {
  Engine& e = engine();
  progress::set_int(e, keys::ControlSelected, 1);
  MobileInputProvider* provider = MobileInputProvider::find(e);
  if (SwitchCN != 1 && SwitchCN != 0) return;
  const bool arrows = SwitchCN == 1;
  if (GameObject* wheel = StreeingButton.get()) wheel->set_active(!arrows);
  for (size_t i = 0; i < LeftRightButn.size() && i < 2; ++i)
    if (GameObject* button = LeftRightButn[i].get()) button->set_active(arrows);
  if (provider) provider->SteeringHandle = !arrows;
  progress::set_int(e, keys::SwitchCN, arrows ? 1 : 0);
  SwitchCN = arrows ? 0 : 1;
}

void DriveSceneSetup::SetSwitchValueOnce(int a) {
  SwitchCN = a;
  SwitchControl();
  if (a == 1) CustomAnalytics::logDesignEvent("Arrows_Controls_Selected");
  else if (a == 0) CustomAnalytics::logDesignEvent("Steering_Controls_Selected");
}

void DriveSceneSetup::SwitchControlPause() {
  // Re-applies the scheme the player chose. Before the first choice there is none to apply,
  // and applying one would mark it chosen and skip the first-time prompt.
  if (progress::get_int(engine(), keys::ControlSelected, 0) != 1) return;
  SwitchCN = progress::get_int(engine(), keys::SwitchCN, 0);
  SwitchControl();
}

void DriveSceneSetup::Spawn() {
  VehicleSceneManager* manager = VehicleSceneManager::find(engine());
  if (!manager) return;
  if (VehicleController* vehicle = manager->active_player_vehicle()) engine().destroy(&vehicle->game_object());
}

void DriveSceneSetup::SelectBehavior(int index) { selectedBehaviorIndex = index; }

void DriveSceneSetup::InitBehavior() {
  if (selectedBehaviorIndex < 0 || selectedBehaviorIndex > 5) return;
  if (VehicleSettings* settings = VehicleSettings::find(engine())) settings->set_behavior_type(selectedBehaviorIndex);
  RestartScene();
}

void DriveSceneSetup::RestartScene() {
  if (Scene* scene = engine().scenes().active_scene()) {
    if (scene->build_index() >= 0)
      engine().scenes().load_scene(scene->build_index());
    else
      engine().scenes().load_scene(scene->name());
  }
}

void DriveSceneSetup::EnginOff() {
  if (GameObject* child = game_object().child(6)) child->set_active(false);
}

void DriveSceneSetup::Quit() { engine().app().quit(); }

}  // namespace offroad
