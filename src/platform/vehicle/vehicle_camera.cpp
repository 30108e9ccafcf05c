/*
 * Ties a camera rig to the scene manager, which holds the mode; without a manager the mode reads 0
 * and changes do nothing.
 */
#include "platform/vehicle/vehicle_camera.h"

#include "platform/vehicle/vehicle_scene_manager.h"

namespace offroad {

int VehicleCamera::camera_mode() const {
  VehicleSceneManager* m = VehicleSceneManager::find(engine());
  return m ? m->camera_mode() : 0;
}

void VehicleCamera::next_mode() {
  if (VehicleSceneManager* m = VehicleSceneManager::find(engine())) m->change_camera();
}

void VehicleCamera::on_enable() {
  if (VehicleSceneManager* m = VehicleSceneManager::find(engine())) m->set_active_player_camera(&game_object());
}

void VehicleCamera::on_disable() {
  VehicleSceneManager* m = VehicleSceneManager::find(engine());
  // Clears the slot only while this rig still holds it, so a newer camera stays active.
  if (m && m->active_player_camera() == &game_object()) m->set_active_player_camera(nullptr);
}

}  // namespace offroad
