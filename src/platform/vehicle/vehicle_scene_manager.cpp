/*
 * Keeps an engine's enabled vehicles, which of them the player drives, and the camera mode shown.
 * Vehicles enter and leave through register_vehicle and unregister_vehicle, and the list stays in
 * the order they were enabled, which active_player_vehicle relies on when it must pick a
 * replacement. The mode count and canvas name are read from VehicleSettings at each call, so a
 * change there counts from the next call on.
 */
#include "platform/vehicle/vehicle_scene_manager.h"

#include <algorithm>

#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"

namespace offroad {

VehicleSceneManager& VehicleSceneManager::install(Engine& engine) {
  if (VehicleSceneManager* existing = find(engine)) return *existing;
  return engine.services().add(std::make_unique<VehicleSceneManager>(engine));
}

VehicleSceneManager* VehicleSceneManager::find(Engine& engine) { return engine.services().get<VehicleSceneManager>(); }

VehicleController* VehicleSceneManager::active_player_vehicle() const {
  if (VehicleController* v = active_.get()) return v;
  // The active one is gone: the player vehicle enabled most recently before it.
  for (auto it = vehicles_.rbegin(); it != vehicles_.rend(); ++it)
    if (VehicleController* v = it->get(); v && v->player_vehicle) return v;
  return nullptr;
}

void VehicleSceneManager::set_active_player_vehicle(VehicleController* vehicle) { active_ = Handle<VehicleController>(vehicle); }

std::vector<VehicleController*> VehicleSceneManager::vehicles() const {
  std::vector<VehicleController*> out;
  for (const auto& h : vehicles_)
    if (VehicleController* v = h.get()) out.push_back(v);
  return out;
}

void VehicleSceneManager::register_vehicle(VehicleController& vehicle) {
  // Removing the vehicle first keeps it listed once and makes it the newest: with A, B held,
  // registering A again gives B, A. Dead handles go in the same pass.
  std::erase_if(vehicles_, [&](const Handle<VehicleController>& h) { return !h || h.get() == &vehicle; });
  vehicles_.emplace_back(&vehicle);
  if (vehicle.player_vehicle) active_ = Handle<VehicleController>(&vehicle);
}

void VehicleSceneManager::unregister_vehicle(VehicleController& vehicle) {
  std::erase_if(vehicles_, [&](const Handle<VehicleController>& h) { return !h || h.get() == &vehicle; });
  // A disabled vehicle may still exist, so its handle would go on resolving; clearing it lets
  // active_player_vehicle fall back to the list.
  if (active_.get() == &vehicle) active_.reset();
}

void VehicleSceneManager::set_camera_mode(int mode) {
  VehicleSettings* settings = VehicleSettings::find(engine_);
  int count = settings ? std::max(1, settings->camera_mode_count) : 3;
  // In C++ % keeps the sign of the left operand, hence the second step: of 3 modes, -1 gives -1,
  // then 2, while 3 wraps to 0. The count is at least 1, so this never divides by zero.
  camera_mode_ = ((mode % count) + count) % count;
}

bool VehicleSceneManager::change_camera() {
  if (!active_player_camera()) return false;
  set_camera_mode(camera_mode_ + 1);
  return true;
}

GameObject* VehicleSceneManager::controls_canvas() const {
  VehicleSettings* settings = VehicleSettings::find(engine_);
  if (!settings || settings->controls_canvas_name.empty()) return nullptr;
  if (GameObject* o = engine_.find(settings->controls_canvas_name)) return o;
  // An inactive canvas counts too.
  GameObject* found = nullptr;
  engine_.visit_objects([&](GameObject& o) {
    if (o.name() != settings->controls_canvas_name) return true;
    found = &o;
    return false;
  });
  return found;
}

}  // namespace offroad
