#pragma once
// The vehicle controller package's registry for one engine (a service): the active
// player vehicle and camera, the camera mode and the on-screen controls canvas.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class VehicleController;

class VehicleSceneManager {
 public:
  explicit VehicleSceneManager(Engine& engine) : engine_(engine) {}
  static VehicleSceneManager& install(Engine& engine);
  static VehicleSceneManager* find(Engine& engine);

  // The vehicle the player drives: the player vehicle enabled last (null when none).
  VehicleController* active_player_vehicle() const;
  void set_active_player_vehicle(VehicleController* vehicle);
  // Every vehicle enabled now.
  std::vector<VehicleController*> vehicles() const;

  // The camera that follows the player vehicle (a VehicleCamera registers itself).
  GameObject* active_player_camera() const { return camera_.get(); }
  void set_active_player_camera(GameObject* camera) { camera_ = Handle<GameObject>(camera); }
  // The mode the player camera shows (0..VehicleSettings::camera_mode_count-1).
  int camera_mode() const { return camera_mode_; }
  void set_camera_mode(int mode);
  // Next camera mode, when there is an active player camera. Returns whether it switched.
  bool change_camera();

  // The package's on-screen controls canvas object, found by VehicleSettings'
  // controls_canvas_name (null when the scene has none).
  GameObject* controls_canvas() const;

  // Called by vehicles as they are enabled and disabled.
  void register_vehicle(VehicleController& vehicle);
  void unregister_vehicle(VehicleController& vehicle);

 private:
  Engine& engine_;
  Handle<VehicleController> active_;
  std::vector<Handle<VehicleController>> vehicles_;
  Handle<GameObject> camera_;
  int camera_mode_ = 0;
};

}  // namespace offroad
