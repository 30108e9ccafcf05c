/*
 * Binds the drive scene's component classes to the names by which the registry knows them. Each
 * add<T>() call opens an entry, and the chained field() and operation() calls tie a string to a
 * member pointer or a callable. The function holds no state of its own and runs none of the bound
 * operations; it only fills the registry it is given. Garage components go in first and the
 * level-flow and environment groups last, so one call covers them all.
 */
#include "drive/register_drive_components.h"

#include "drive/Autopilot.h"
#include "drive/DriveSceneSetup.h"
#include "drive/MobileControlButton.h"
#include "drive/MobileDriveButtons.h"
#include "drive/MobileJoystick.h"
#include "drive/MobileSteeringWheel.h"
#include "drive/KeyHint.h"
#include "drive/LookAtTarget.h"
#include "drive/MissionController.h"
#include "drive/NOSButton.h"
#include "drive/ObjectiveHandler.h"
#include "drive/PlayerController.h"
#include "drive/SteerButtons.h"
#include "drive/TimeController.h"
#include "drive/controllerSwitch.h"
#include "drive/register_environment_components.h"
#include "drive/register_level_flow_components.h"
#include "garage/register_garage_components.h"
#include "camera/CustomCamera.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"

namespace offroad {

// The compiler checks the member pointers but not the strings beside them. Renaming a member
// therefore needs its pointer changed here, while its string can stay; pairing a string with the
// wrong member of the same class may still compile.
void register_drive_components(TypeRegistry& registry) {
  register_garage_components(registry);  // the player's car wears the garage's choices
  using D = DriveSceneSetup;
  // CustomCamera and customCam are two separate members, so neither string can stand in for the
  // other. SwitchControl, SwitchControlPause and SetSwitchValueOnce are likewise bound to three
  // methods of their own.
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
  // The short aliases share one function scope, so each needs a name not yet used for another
  // class: declaring O again for a second type would not compile.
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
  // timeToCompleteLevels and timeToCompleteLevel differ by one letter and are different members;
  // keep each string with its own pointer.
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

  // Press and release are bound separately for each side, so a control that uses LeftPressed needs
  // LeftReleased wired too if the release is to reach the component.
  registry.add<SteerButtons>("SteerButtons")
      .operation("LeftPressed", &SteerButtons::LeftPressed)
      .operation("LeftReleased", &SteerButtons::LeftReleased)
      .operation("RightPressed", &SteerButtons::RightPressed)
      .operation("RightReleased", &SteerButtons::RightReleased);

  using CS = controllerSwitch;
  registry.add<CS>("controllerSwitch")
      .field("Controller", &CS::Controller)
      .field("Select", &CS::Select)
      .field("UnSelect", &CS::UnSelect)
      .operation("ChangeControllerBtn", &CS::ChangeControllerBtn)
      .operation("ChangeToStreeing", &CS::ChangeToStreeing)
      .operation("ChangeToArrow", &CS::ChangeToArrow);

  // This NOSButton is a component class; the NOSButton entry under MobileDriveButtons below is a
  // data member of that class which shares the name.
  registry.add<NOSButton>("NOSButton")
      .field("vehicleScr", &NOSButton::vehicleScr)
      .operation("NoSEnable", &NOSButton::NoSEnable)
      .operation("NoSDisable", &NOSButton::NoSDisable);

  registry.add<PlayerController>("PlayerController").field("Speed", &PlayerController::Speed);

  using MB = MobileDriveButtons;
  registry.add<MB>("MobileDriveButtons")
      .field("gasButton", &MB::gasButton)
      .field("gradualGasButton", &MB::gradualGasButton)
      .field("brakeButton", &MB::brakeButton)
      .field("leftButton", &MB::leftButton)
      .field("rightButton", &MB::rightButton)
      .field("steeringWheel", &MB::steeringWheel)
      .field("handbrakeButton", &MB::handbrakeButton)
      .field("NOSButton", &MB::NOSButton)
      .field("NOSButtonSteeringWheel", &MB::NOSButtonSteeringWheel)
      .field("drag", &MB::drag)
      .field("gearButton", &MB::gearButton)
      .field("joystick", &MB::joystick)
      .field("canUseNos", &MB::canUseNos)
      .operation("StartEngine", &MB::StartEngine)
      .operation("GoToControl", &MB::GoToControl)
      .operation("ChangeCamera", &MB::ChangeCamera)
      .operation("SetQuality", &MB::SetQuality)
      .operation("SetMobileController", &MB::SetMobileController)
      .operation("Idle_Sound", &MB::Idle_Sound);
  // KeyHint fills in its own entry, so its registered names are kept with that class and not in
  // this list.
  KeyHint::register_type(registry);

  // The on-screen controls the panel reads (a Selectable underneath: tints, interactable).
  registry.add<MobileControlButton>("MobileControlButton")
      .base<Selectable>()
      .field("sensitivity", &MobileControlButton::sensitivity)
      .field("gravity", &MobileControlButton::gravity);
  registry.add<MobileSteeringWheel>("MobileSteeringWheel")
      .field("maximumSteeringAngle", &MobileSteeringWheel::maximumSteeringAngle)
      .field("wheelReleasedSpeed", &MobileSteeringWheel::wheelReleasedSpeed);
  registry.add<MobileJoystick>("MobileJoystick").field("radius", &MobileJoystick::radius).field("knob", &MobileJoystick::knob);

  using A = Autopilot;
  // DriveTo is bound through a lambda that states its argument as GameObject* and hands it on
  // unchanged, null included, so what a null target means is decided by Autopilot.
  registry.add<A>("Autopilot")
      .field("Enabled", &A::Enabled)
      .field("CruiseSpeed", &A::CruiseSpeed)
      .field("CornerSpeed", &A::CornerSpeed)
      .field("LateralGrip", &A::LateralGrip)
      .field("StuckSeconds", &A::StuckSeconds)
      .field("StuckSpeed", &A::StuckSpeed)
      .field("ReverseSeconds", &A::ReverseSeconds)
      .field("RampSpeed", &A::RampSpeed)
      .operation("SetEnabled", &A::SetEnabled)
      .operation_fn<GameObject*>("DriveTo", [](A& a, GameObject* target) { a.DriveTo(target); });

  // The level-flow and environment groups are included by these calls; calling either function
  // again on the same registry would add the same names a second time.
  register_level_flow_components(registry);
  register_environment_components(registry);
}

}  // namespace offroad
