/*
 * Runs the chase rig in two passes a frame: update() switches the picture on or off and eases the
 * field of view, then late_update() places the rig with Follow() and advances the orbit with
 * Orbit(). The intro runs on timed calls: StartCameraAnimation() hides the controls,
 * OffStartCameraAnimation() brings the chase camera and the engine button, and OnControls() gives
 * the controls back. Drags only change orbitX and orbitY; Orbit() eases orbitRotation towards
 * them, and Follow() uses the result in the next frame.
 */
#include "camera/CustomCamera.h"

#include <cmath>

#include "camera/CameraRotation.h"
#include "camera/camera_support.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace offroad {

void CustomCamera::awake() {
  if (Camera* cam = game_object().get_component_in_children<Camera>(true)) thisCam = cam;
}

void CustomCamera::start() {
  if (GameObject* player = engine().find_with_tag("Player")) playerCar = player;
  StartCameraAnimation();
  invoke("ChangeWeather", 0.5f);
}

void CustomCamera::StartCameraAnimation() {
  if (Camera* cam = thisCam.get()) cam->set_enabled(false);
  if (GameObject* intro = AnimatedCamera.get()) intro->set_active(true);
  invoke("OffStartCameraAnimation", 5.0f);
  set_driving_controls_enabled(false);
}

// The driving controls stay off here; they come back in OnControls(), so the player has to start
// the engine first.
void CustomCamera::OffStartCameraAnimation() {
  if (Camera* cam = thisCam.get()) cam->set_enabled(true);
  if (GameObject* intro = AnimatedCamera.get()) intro->set_active(false);
  if (GameObject* button = EngineOnButton.get()) button->set_active(true);
}

void CustomCamera::OnControls() {
  if (GameObject* button = EngineOnButton.get()) button->set_active(false);
  set_driving_controls_enabled(true);
}

void CustomCamera::ChangeWeather() {
  // The weather component belongs to the environment dressing; call it by name so the
  // camera works in scenes without one.
  camera_support::call_first_of_type(engine(), "SetWeather", "ChangeWeather");
}

void CustomCamera::set_driving_controls_enabled(bool enabled) {
  camera_support::set_driving_controls_enabled(engine(), enabled);
}

void CustomCamera::AssignPlayerCar() {
  if (GameObject* player = engine().find_with_tag("Player")) playerCar = player;
}

void CustomCamera::AssignPlayerCar(GameObject* p) { playerCar = p; }

void CustomCamera::SetSprintFOV(bool sprint) { targetFieldOfView = sprint ? SprintFOV : normalFOV; }

void CustomCamera::ToggleCamera(bool state) { isRendering = state; }

// Leaving the parent keeps the rig out of that object's movement. With no playerCar, late_update()
// returns early and the rig stays where it is until a car is assigned.
void CustomCamera::RemoveTarget() {
  game_object().set_parent(nullptr);
  playerCar.reset();
}

// orbitRotation is not reset here: with both angles at 0, Orbit() eases it back to identity over
// the next frames.
void CustomCamera::ResetCamera() {
  TPSTiltAngle = 0;
  collisionPos = vec3::zero;
  collisionRot = quat_identity;
  if (Camera* cam = thisCam.get()) {
    cam->transform().set_local_position(vec3::zero);
    cam->transform().set_local_rotation(quat_identity);
    cam->orthographic = false;
  }
  if (GameObject* p = pivot.get()) {
    p->transform().set_local_position(collisionPos);
    p->transform().set_local_rotation(collisionRot);
  }
  orbitX = 0;
  orbitY = 0;
  targetFieldOfView = 60;
}

void CustomCamera::returnToOriginalPoint() {
  ResetCamera();
  if (Camera* cam = thisCam.get()) {
    Vec3 local = cam->transform().local_position();
    local.y = 0.98f;
    cam->transform().set_local_position(local);
  }
}

// Disabling this component stops update() and late_update(), so the rig no longer follows the car
// while CameraRotation runs.
void CustomCamera::FinalCameraAnimation() {
  if (Camera* cam = thisCam.get()) {
    if (auto* rotation = cam->game_object().get_component<CameraRotation>()) {
      rotation->set_enabled(true);
      rotation->target = playerCar;
    }
  }
  set_enabled(false);
}

// Pixels become degrees here: at a speed of 50, a drag of 100 pixels adds 100 * 50 / 1000 = 5
// degrees. The limits are applied later, in Orbit().
void CustomCamera::OnDrag(const Vec2& delta) {
  orbitX += delta.x * orbitXSpeed / 1000.f;
  orbitY -= delta.y * orbitYSpeed / 1000.f;
}

void CustomCamera::update() {
  Camera* cam = thisCam.get();
  if (!isRendering) {
    if (cam && cam->game_object().active_self()) cam->game_object().set_active(false);
    return;
  }
  if (cam && !cam->game_object().active_self()) cam->game_object().set_active(true);
  if (!playerCar) return;
  if (cam) cam->field_of_view = lerp(cam->field_of_view, targetFieldOfView, time().delta_time * 5.f);
}

void CustomCamera::late_update() {
  GameObject* car = playerCar.get();
  if (!car || !car->active_in_hierarchy()) return;
  const float dt = time().delta_time;
  const Transform& followed = FollowedPoint(*car);
  // For the first second the rotation snaps to the car's instead of easing from identity.
  Follow(followed.position(), car->transform().rotation(), dt, time().time > 1.0, view());
  Orbit(dt);
}

CameraView CustomCamera::view() const {
  const VehicleSceneManager* manager = VehicleSceneManager::find(engine());
  const int mode = manager ? manager->camera_mode() : 0;
  // The second modulo keeps negative modes in range: -1 gives -1 + 3 = 2 (Far), and 4 gives 1
  // (Close).
  return static_cast<CameraView>(((mode % 3) + 3) % 3);
}

// With the default distance 6 and height 2, Close gives 4.2 and 2.0, and Far gives 11.6 and 4.5.
Vec2 CustomCamera::ViewDistanceAndHeight(CameraView view, float distance, float height) {
  switch (view) {
    case CameraView::Close: return {distance * 0.7f, height * 0.7f + 0.6f};
    case CameraView::Far: return {distance * 1.6f + 2.f, height * 1.5f + 1.5f};
    case CameraView::Chase: break;
  }
  return {distance, height};
}

const Transform& CustomCamera::FollowedPoint(const GameObject& vehicle) {
  if (const GameObject* target = vehicle.find("CameraTarget")) return target->transform();
  return vehicle.transform();
}

void CustomCamera::Follow(const Vec3& position, const Quat& rotation, float delta_time, bool eased, CameraView view) {
  wantedRotation = direction == 1 ? quat_angle_axis(180.f, vec3::up) * rotation : rotation;
  // The exponential makes the easing independent of frame rate: with damping 5 and a 0.02 s frame
  // it covers 1 - exp(-0.1), about 9.5% of the remaining turn.
  if (eased)
    currentRotation = quat_slerp(currentRotation, wantedRotation, 1.f - std::exp(-TPSRotationDamping * delta_time));
  else
    currentRotation = wantedRotation;

  Transform& rig = transform();
  const Vec2 distance_height = ViewDistanceAndHeight(view, TPSDistance, TPSHeight);
  // The distance runs back along the eased and orbited forward axis, but the height is added along
  // world up, so a rolling car does not swing it sideways.
  targetPosition =
      position - ((currentRotation * orbitRotation) * vec3::forward) * distance_height.x + vec3::up * distance_height.y;
  rig.set_position(targetPosition);
  rig.look_at(position);
  // The shift comes after look_at(), so it moves the vehicle off the picture's centre instead of
  // being cancelled by the aim.
  rig.translate(vec3::right * TPSOffsetX + vec3::up * TPSOffsetY, Space::Self);
  // Only the tilt is limited: an angle of 20 gives -15 with the default maximum, and TPSYawAngle
  // is added on top unclamped.
  const float tilt = std::clamp(-TPSTiltAngle, -TPSTiltMaximum, TPSTiltMaximum) + TPSYawAngle;
  rig.rotate(Vec3(TPSPitchAngle * lerp(1.f, 0.75f, delta_time), 0.f, tilt), Space::Self);
  if (delta_time != 0) collisionRot = quat_slerp(collisionRot, quat_identity, delta_time * 5.f);
}

void CustomCamera::Orbit(float delta_time) {
  orbitY = std::clamp(orbitY, minOrbitY, maxOrbitY);
  // A whole turn leaves the orientation unchanged, so 365 becomes 5 without a visible jump.
  if (orbitX < -360.f) orbitX += 360.f;
  if (orbitX > 360.f) orbitX -= 360.f;
  orbitRotation = quat_slerp(orbitRotation, quat_from_euler(Vec3(orbitY, orbitX, 0.f)), orbitSmooth * delta_time);
}

}  // namespace offroad
