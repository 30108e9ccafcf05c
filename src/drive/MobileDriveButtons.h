#pragma once
// The on-screen button panel of the vehicle controller package's mobile mode: shows the
// controls that suit the package's mobile control type (touch buttons, tilt, steering
// wheel, joystick) and hands the pressed amounts to the active player vehicle every frame.
// Also the engine-start, camera, quality, control-type and idle-sound buttons.
#include "platform/core/core.h"

namespace offroad {

class MobileControlButton;
class MobileSteeringWheel;
class MobileJoystick;
class VehicleSettings;

class MobileDriveButtons : public Component {
 public:
  Handle<MobileControlButton> gasButton;
  Handle<MobileControlButton> gradualGasButton;
  Handle<MobileControlButton> brakeButton;
  Handle<MobileControlButton> leftButton;
  Handle<MobileControlButton> rightButton;
  Handle<MobileSteeringWheel> steeringWheel;
  Handle<MobileControlButton> handbrakeButton;
  Handle<MobileControlButton> NOSButton;
  Handle<MobileControlButton> NOSButtonSteeringWheel;
  Handle<GameObject> drag;
  Handle<GameObject> gearButton;
  Handle<MobileJoystick> joystick;

  float gasInput = 0;
  float brakeInput = 0;
  float leftInput = 0;
  float rightInput = 0;
  float steeringWheelInput = 0;
  float handbrakeInput = 0;
  float NOSInput = 1;
  float gyroInput = 0;
  float joystickInput = 0;
  bool canUseNos = false;
  Vec2 orgBrakeButtonPos{0, 0};

  void start() override;
  void update() override;

  void StartEngine();
  void GoToControl();
  void ChangeCamera();
  void SetQuality(int index);
  void SetMobileController(int index);
  void Idle_Sound();

 private:
  VehicleSettings* settings();
  void show(GameObject* control, bool visible);
  void put_brake_back();
  Sequence IdleSoundLater();

  VehicleSettings* settings_ = nullptr;  // fetched once
  bool settings_fetched_ = false;
  // Whether left, the wheel and the joystick were shown last frame (to put the brake back
  // when one of them is shown again).
  bool left_shown_ = true, wheel_shown_ = true, joystick_shown_ = true;
};

}  // namespace offroad
