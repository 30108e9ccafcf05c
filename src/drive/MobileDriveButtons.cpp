/*
 * Each update chooses the visible controls for the current control type, reads their pressed
 * amounts into the input fields and hands one combined set to the active player vehicle. start has
 * to run first, because it records the brake button's own position, which the tilt layout
 * overrides. The boost buttons follow canUseNos, which is read from the vehicle at the end of the
 * previous update. The remaining methods are button actions that look up the vehicle, manager or
 * settings when they are called.
 */
#include "drive/MobileDriveButtons.h"

#include <algorithm>

#include "drive/CollisionDetection.h"
#include "drive/MobileControlButton.h"
#include "drive/MobileJoystick.h"
#include "drive/MobileSteeringWheel.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"
#include "platform/vehicle/vehicle_settings.h"

namespace offroad {

namespace {
template <class T>
GameObject* object_of(const Handle<T>& h) {
  T* c = h.get();
  return c ? &c->game_object() : nullptr;
}
// An unassigned button counts as not pressed, so a panel may leave controls out.
template <class T>
float amount(const Handle<T>& h) {
  T* c = h.get();
  return c ? c->input : 0.f;
}
// Objects with a RectTransform are placed by anchored position, others by local position;
// set_position makes the same choice, so a value read here can be written back there.
Vec2 position_of(GameObject* o) {
  if (!o) return {0, 0};
  if (auto* rect = o->get_component<RectTransform>()) return rect->anchored_position;
  return Vec2(o->transform().local_position());
}
void set_position(GameObject* o, Vec2 p) {
  if (!o) return;
  if (auto* rect = o->get_component<RectTransform>()) rect->anchored_position = p;
  else o->transform().set_local_position(Vec3(p, o->transform().local_position().z));
}
}  // namespace

// The separate flag also remembers a null result, so missing settings are not searched for again
// every frame.
VehicleSettings* MobileDriveButtons::settings() {
  if (!settings_fetched_) {
    settings_ = VehicleSettings::find(engine());
    settings_fetched_ = true;
  }
  return settings_;
}

void MobileDriveButtons::show(GameObject* control, bool visible) {
  // Called every frame for each control, so set_active runs only when the state really changes.
  if (control && control->active_self() != visible) control->set_active(visible);
}

void MobileDriveButtons::put_brake_back() { set_position(object_of(brakeButton), orgBrakeButtonPos); }

// Without settings or outside mobile mode the controls are hidden and the panel disables itself,
// leaving the brake position unrecorded.
void MobileDriveButtons::start() {
  VehicleSettings* s = settings();
  if (!s || !s->mobile_controller()) {
    for (GameObject* control : {object_of(gasButton), object_of(gradualGasButton), object_of(leftButton),
                                object_of(rightButton), object_of(brakeButton), object_of(steeringWheel),
                                object_of(handbrakeButton), object_of(NOSButton), object_of(NOSButtonSteeringWheel),
                                gearButton.get(), object_of(joystick)})
      if (control) control->set_active(false);
    set_enabled(false);
    return;
  }
  // Must be taken before the first update, since the tilt layout moves the brake button.
  orgBrakeButtonPos = position_of(object_of(brakeButton));
  left_shown_ = object_of(leftButton) && object_of(leftButton)->active_self();
  wheel_shown_ = object_of(steeringWheel) && object_of(steeringWheel)->active_self();
  joystick_shown_ = object_of(joystick) && object_of(joystick)->active_self();
}

void MobileDriveButtons::update() {
  VehicleSettings* s = settings();
  if (!s) return;
  GameObject* left = object_of(leftButton);
  GameObject* right = object_of(rightButton);
  GameObject* wheel = object_of(steeringWheel);
  GameObject* stick = object_of(joystick);
  GameObject* nos = object_of(NOSButton);
  GameObject* nos_wheel = object_of(NOSButtonSteeringWheel);

  switch (s->mobile_control_type) {
    case MobileControlType::TouchScreen:
      // left_shown_ still holds last frame's state here, so the brake returns home only in the
      // frame the left button reappears. The check has to come before show(left, true) for that
      // reason; the wheel and joystick cases work the same way.
      if (left && !left_shown_) put_brake_back();
      show(left, true);
      show(right, true);
      show(wheel, false);
      show(stick, false);
      // gyroInput is part of the steering sum in every scheme, so a leftover tilt value would keep
      // steering after a switch away from tilt.
      gyroInput = 0;
      show(nos, canUseNos);
      show(nos_wheel, false);  // the two boost buttons share one spot: one at a time
      break;
    case MobileControlType::Gyro: {
      show(wheel, false);
      show(stick, false);
      show(left, false);
      show(right, false);
      const Input* input = engine().services().get<Input>();
      gyroInput = input ? input->acceleration().x * s->tilt_sensitivity : 0.f;
      // The left arrow is hidden while tilting, so the brake button takes over its place.
      if (left) set_position(object_of(brakeButton), position_of(left));
      show(nos, canUseNos);
      show(nos_wheel, false);
      break;
    }
    case MobileControlType::SteeringWheel:
      if (wheel && !wheel_shown_) put_brake_back();
      show(wheel, true);
      show(nos, false);
      show(stick, false);
      show(left, false);
      show(right, false);
      gyroInput = 0;
      show(nos_wheel, canUseNos);
      break;
    case MobileControlType::Joystick:
      if (stick && !joystick_shown_) put_brake_back();
      show(stick, true);
      show(wheel, false);
      show(left, false);
      show(right, false);
      gyroInput = 0;
      show(nos, canUseNos);
      show(nos_wheel, false);
      break;
  }
  left_shown_ = left && left->active_self();
  wheel_shown_ = wheel && wheel->active_self();
  joystick_shown_ = stick && stick->active_self();

  gasInput = amount(gasButton) + amount(gradualGasButton);
  brakeInput = amount(brakeButton);
  leftInput = amount(leftButton);
  rightInput = amount(rightButton);
  handbrakeInput = amount(handbrakeButton);
  // Boost is a multiplier from 1 (none) to 2.5 (full). A button at 0.2 gives 0.5, raised to 1; at
  // 0.6 it gives 1.5; two full buttons give 5, cut to 2.5.
  NOSInput = std::clamp((amount(NOSButton) + amount(NOSButtonSteeringWheel)) * 2.5f, 1.f, 2.5f);
  if (MobileSteeringWheel* w = steeringWheel.get()) steeringWheelInput = w->value();
  if (MobileJoystick* j = joystick.get()) joystickInput = j->horizontal();

  VehicleSceneManager* manager = VehicleSceneManager::find(engine());
  VehicleController* vehicle = manager ? manager->active_player_vehicle() : nullptr;
  // With no vehicle, canUseNos keeps its last value and no inputs are sent.
  if (!vehicle) return;
  canUseNos = vehicle->can_use_boost();
  // The steering sources can simply be added because hidden controls report 0: buttons, wheel and
  // joystick all reset themselves in on_disable. Right at 1 and left at 0.25 give 0.75.
  if (vehicle->can_control && !vehicle->external_controller)
    vehicle->give_inputs(gasInput, brakeInput, joystickInput + gyroInput + steeringWheelInput + (rightInput - leftInput),
                         handbrakeInput, NOSInput);
}

void MobileDriveButtons::StartEngine() {
  VehicleSceneManager* manager = VehicleSceneManager::find(engine());
  VehicleController* vehicle = manager ? manager->active_player_vehicle() : nullptr;
  if (!vehicle) return;
  vehicle->start_engine();
  // The vehicle accepts panel input only after this delay, when GoToControl sets can_control. The
  // call is made by name, so the string must match the method.
  invoke("GoToControl", 0.7f);
}

void MobileDriveButtons::GoToControl() {
  // Looked up again because the active vehicle may have changed during the delay.
  VehicleSceneManager* manager = VehicleSceneManager::find(engine());
  if (VehicleController* vehicle = manager ? manager->active_player_vehicle() : nullptr) vehicle->can_control = true;
}

void MobileDriveButtons::ChangeCamera() {
  VehicleSceneManager* manager = VehicleSceneManager::find(engine());
  if (manager && manager->active_player_camera()) manager->change_camera();
}

void MobileDriveButtons::SetQuality(int index) {
  if (Renderer* renderer = engine().services().get<Renderer>()) renderer->quality_settings().set_level(index);
}

void MobileDriveButtons::SetMobileController(int index) {
  // Only 0 to 3 are accepted, one for each of the four control types update handles.
  if (index < 0 || index > 3) return;
  if (VehicleSettings* s = settings()) s->set_mobile_control_type(index);
}

Sequence MobileDriveButtons::IdleSoundLater() {
  co_await wait_seconds(0.3);
  // Current is read after the wait, so the sound goes to whichever instance is current by then.
  if (CollisionDetection* current = CollisionDetection::Current.get()) current->EnginOn();
}

void MobileDriveButtons::Idle_Sound() { start_sequence(IdleSoundLater()); }

}  // namespace offroad
