#pragma once
// Turns the menu's saved selections into a playable level: spawns the chosen vehicle at the
// level's spawn point, switches the terrain, water and level groups, fits the chase camera
// to the vehicle, applies the stored steering scheme, and respawns the vehicle on request
// (at the last reached objective once the level is under way).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core.h"
#include "progress/game_prefs.h"

namespace offroad {

class CustomCamera;
class ObjectiveHandler;

class DriveSceneSetup : public Component {
 public:
  // The per-vehicle camera values of one mode's table (pitch only where the table gives one).
  struct CameraFit {
    std::string_view name;  // template name (the copy is name + "(Clone)")
    float distance;
    float height;
    bool has_pitch;
    float pitch;
  };

  bool isRespawn = false;  // a respawn was asked for by the vehicle; later copies self-start
  static inline Handle<DriveSceneSetup> Instance;
  std::vector<Handle<GameObject>> selectableVehicles;      // vehicle templates, showroom order
  std::vector<Handle<GameObject>> SpawnPointsForVehicles;  // one per level index
  std::vector<Handle<GameObject>> LevelsObjects;           // one group per level index
  Handle<GameObject> spawnedVehicle;
  Handle<GameObject> CustomCamera;  // the camera rig
  Handle<ObjectiveHandler> OH;
  int Selected_Vehicles = 0;
  int Level_Index = 0;
  int selectedBehaviorIndex = 0;
  Handle<GameObject> Terrain_Data;
  Handle<GameObject> Water_Data;
  int CurrentLevel = 0;                        // off-road and night: the layout played
  std::vector<Handle<GameObject>> LeftRightButn;  // left and right arrow buttons
  Handle<GameObject> StreeingButton;           // the on-screen steering wheel
  int SwitchCN = 1;                            // scheme the next SwitchControl applies: 1 arrows, 0 wheel
  Handle<offroad::CustomCamera> customCam;

  void awake() override;  // setup on creation

  void OnPressResetVehicle();
  void SwitchControl();
  void SetSwitchValueOnce(int a);
  void SwitchControlPause();
  void Spawn();
  void SelectBehavior(int index);
  void InitBehavior();
  void RestartScene();
  void EnginOff();
  void Quit();

  // The camera row of a template for a mode (the night scene uses the off-road table), or
  // null when the name has none. The stunt mode falls back to the off-road row for a
  // showroom vehicle its own table leaves out.
  // `copy_name` is the spawned copy's name, template name + "(Clone)".
  static const CameraFit* CameraFitFor(GameMode mode, std::string_view copy_name);

 private:
  GameObject* spawn_copy(GameObject& vehicle_template, const Vec3& position, const Quat& rotation);
  void apply_camera_fit(GameMode mode);
  // The vehicle a level is driven with, for the player's choice `selected`.
  int LevelVehicleIndex(int selected) const;
  offroad::CustomCamera* camera_component() const;
  GameMode mode_ = GameMode::None;
  // The template spawned when the saved vehicle or level index is beyond the scene.
  int fallback_vehicle_ = 0;
  bool use_fallback_ = false;
};

}  // namespace offroad
