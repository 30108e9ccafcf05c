#include "drive/NOSButton.h"

#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace offroad {

void NOSButton::start() {
  if (auto* found = engine().find_object_of_type<VehicleController>()) vehicleScr = found;
}

VehicleController* NOSButton::vehicle() {
  // The vehicle found at start is replaced by the respawn a second later: follow the
  // package's active player vehicle when the first one is gone.
  if (!vehicleScr)
    if (VehicleSceneManager* manager = VehicleSceneManager::find(engine()))
      if (VehicleController* active = manager->active_player_vehicle()) vehicleScr = active;
  if (!vehicleScr)
    if (auto* found = engine().find_object_of_type<VehicleController>()) vehicleScr = found;
  return vehicleScr.get();
}

void NOSButton::NoSEnable() {
  VehicleController* car = vehicle();
  if (!car) return;
  log("GG >> boost: full throttle for 3 s");
  car->automatic_input = false;
  car->input.throttle = 1;
  invoke("NoSDisable", 3.0f);
  car->forward_speed_kmh = 100;
}

void NOSButton::NoSDisable() {
  if (VehicleController* car = vehicle()) car->automatic_input = true;
}

}  // namespace offroad
