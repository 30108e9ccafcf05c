#include "menu/CameraMotionControls.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"

namespace offroad {

float CameraMotionControls::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void CameraMotionControls::awake() { camera_ = get_component<Camera>(); }

void CameraMotionControls::start() {
  if (Camera* c = camera_.get()) cameraFieldOfView = c->field_of_view;
  if (rotationSpeed != 0) xRotationAxis = startRotation / rotationSpeed;
}

void CameraMotionControls::late_update() {
  const float dt = time().delta_time;
  if (autoRotate) xVelocity += rotationSensitivity * 3 * dt;
  GameObject* focus = target.get();
  if (!focus) return;

  // The pointer turns the camera only while it is held, as a finger on a phone does; a
  // mouse merely passing over the showroom leaves it alone, and so does a drag that took
  // hold of the vehicle itself (the vehicle turns instead).
  const UiSystem* ui = engine().services().get<UiSystem>();
  const bool on_vehicle = ui && ui->is_world_object_held();
  if (const Input* input = engine().services().get<Input>(); input && !on_vehicle) {
    if (input->get_mouse_button(0) || input->touch_count() > 0) {
      xVelocity += input->get_axis("Mouse X") * rotationSensitivity;
      yVelocity -= input->get_axis("Mouse Y") * rotationSensitivity;
    }
  }
  xRotationAxis += xVelocity;
  yRotationAxis += yVelocity;
  yRotationAxis = ClampAngle(yRotationAxis, rotationLimit.x, rotationLimit.y);

  const Quat rotation = quat_from_euler(Vec3(yRotationAxis, xRotationAxis * rotationSpeed, 0));
  const Vec3 position = rotation * Vec3(0, 0, -zAxisDistance) + focus->transform().position();
  transform().set_position_and_rotation(position, rotation);

  const float ease = dt * rotationSmoothing;
  xVelocity = lerp(xVelocity, 0.f, ease);
  yVelocity = lerp(yVelocity, 0.f, ease);
}

}  // namespace offroad
