#include "drive/register_drive_components.h"

#include "drive/Autopilot.h"
#include "drive/DriveSceneSetup.h"
#include "drive/LookAtTarget.h"
#include "drive/MissionController.h"
#include "drive/NOSButton.h"
#include "drive/ObjectiveHandler.h"
#include "drive/PlayerController.h"
#include "drive/SteerButtons.h"
#include "drive/TimeController.h"
#include "drive/controllerSwitch.h"
#include "drive/register_level_flow_components.h"
#include "camera/CustomCamera.h"
#include "platform/ui/text.h"

namespace offroad {

void register_drive_components(TypeRegistry& registry) {
  using D = DriveSceneSetup;
  registry.add<D>("DriveSceneSetup")
      .field("isRespawn", &D::isRespawn)
      .field("selectableVehicles", &D::selectableVehicles)
      .field("SpawnPointsForVehicles", &D::SpawnPointsForVehicles)
      .field("LevelsObjects", &D::LevelsObjects)
      .field("spawnedVehicle", &D::spawnedVehicle)
      .field("CustomCamera", &D::CustomCamera)
      .field("OH", &D::OH)
      .field("Selected_Vehicles", &D::Selected_Vehicles)
      .field("Level_Index", &D::Level_Index)
      .field("selectedBehaviorIndex", &D::selectedBehaviorIndex)
      .field("Terrain_Data", &D::Terrain_Data)
      .field("Water_Data", &D::Water_Data)
      .field("CurrentLevel", &D::CurrentLevel)
      .field("LeftRightButn", &D::LeftRightButn)
      .field("StreeingButton", &D::StreeingButton)
      .field("SwitchCN", &D::SwitchCN)
      .field("customCam", &D::customCam)
      .operation("OnPressResetVehicle", &D::OnPressResetVehicle)
      .operation("SwitchControl", &D::SwitchControl)
      .operation("SetSwitchValueOnce", &D::SetSwitchValueOnce)
      .operation("SwitchControlPause", &D::SwitchControlPause)
      .operation("Spawn", &D::Spawn)
      .operation("SelectBehavior", &D::SelectBehavior)
      .operation("InitBehavior", &D::InitBehavior)
      .operation("RestartScene", &D::RestartScene)
      .operation("EnginOff", &D::EnginOff)
      .operation("Quit", &D::Quit);

  using O = ObjectiveHandler;
  registry.add<O>("ObjectiveHandler")
      .field("AllObjectives", &O::AllObjectives)
      .field("currentLevel", &O::currentLevel)
      .field("Progress", &O::Progress)
      .field("Enemies", &O::Enemies)
      .field("LevelsOrder", &O::LevelsOrder)
      .field("AllObjectivesTemp", &O::AllObjectivesTemp)
      .field("ProgressStart", &O::ProgressStart)
      .operation("Progressed", &O::Progressed);

  using T = TimeController;
  registry.add<T>("TimeController")
      .field("timecounterText", &T::timecounterText)
      .field("timeToCompleteLevels", &T::timeToCompleteLevels)
      .field("timeToCompleteLevel", &T::timeToCompleteLevel)
      .field("Timeup", &T::Timeup)
      .field("remainder", &T::remainder)
      .operation("starton_failtime", &T::starton_failtime);

  registry.add<LookAtTarget>("LookAtTarget").field("target", &LookAtTarget::target).operation("GoToNextPoint", &LookAtTarget::GoToNextPoint);

  using M = MissionController;
  registry.add<M>("MissionController")
      .field("MH", &M::MH)
      .field("EnemyinLevels", &M::EnemyinLevels)
      .field("IntroLevels", &M::IntroLevels)
      .field("Levels", &M::Levels)
      .field("missionstatement", &M::missionstatement)
      .operation("selectlevel", &M::selectlevel)
      .operation("selectlevelstart", &M::selectlevelstart);

  registry.add<SteerButtons>("SteerButtons")
      .operation("LeftPressed", &SteerButtons::LeftPressed)
      .operation("LeftReleased", &SteerButtons::LeftReleased)
      .operation("RightPressed", &SteerButtons::RightPressed)
      .operation("RightReleased", &SteerButtons::RightReleased);

  register_level_flow_components(registry);
}

}  // namespace offroad
