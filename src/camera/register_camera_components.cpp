/*
 * Fills the type registry with the camera components, tying each type, field and operation to a
 * string. Code elsewhere can then reach them by name, as camera_support::call_first_of_type() does
 * through the registry's find() and call(). The compiler does not check these strings against
 * their users, so a renamed member needs its string kept or every user of the name changed with
 * it.
 */
#include "camera/register_camera_components.h"

#include "camera/CameraAngleColliderEnter.h"
#include "camera/CameraAngleColliderExit.h"
#include "camera/CameraRotation.h"
#include "camera/CourseOverview.h"
#include "camera/CustomCamera.h"
#include "camera/IntroFlyover.h"
#include "camera/ReflectionCamLimiter.h"
#include "camera/Rotate.h"
#include "camera/Rotate2d.h"
#include "camera/RotateToCamera.h"
#include "camera/Rotate_Object.h"
#include "camera/Rotator.h"
#include "camera/TouchRoatation.h"
#include "camera/UIDrag.h"
#include "platform/render/camera.h"

namespace offroad {

void register_camera_components(TypeRegistry& registry) {
  using C = CustomCamera;
  // AssignPlayerCar has two overloads, so lambdas choose between them and each gets its own name.
  // OffStartCameraAnimation and ChangeWeather are also the names CustomCamera passes to invoke(),
  // so keep both spellings in step. OnDrag() is left out because UIDrag calls it directly.
  registry.add<C>("CustomCamera")
      .field("AnimatedCamera", &C::AnimatedCamera)
      .field("isRendering", &C::isRendering)
      .field("playerCar", &C::playerCar)
      .field("thisCam", &C::thisCam)
      .field("pivot", &C::pivot)
      .field("targetPosition", &C::targetPosition)
      .field("direction", &C::direction)
      .field("TPSDistance", &C::TPSDistance)
      .field("TPSHeight", &C::TPSHeight)
      .field("TPSRotationDamping", &C::TPSRotationDamping)
      .field("TPSTiltMaximum", &C::TPSTiltMaximum)
      .field("TPSTiltAngle", &C::TPSTiltAngle)
      .field("TPSYawAngle", &C::TPSYawAngle)
      .field("TPSPitchAngle", &C::TPSPitchAngle)
      .field("TPSOffsetX", &C::TPSOffsetX)
      .field("TPSOffsetY", &C::TPSOffsetY)
      .field("targetFieldOfView", &C::targetFieldOfView)
      .field("normalFOV", &C::normalFOV)
      .field("SprintFOV", &C::SprintFOV)
      .field("collisionPos", &C::collisionPos)
      .field("collisionRot", &C::collisionRot)
      .field("orbitRotation", &C::orbitRotation)
      .field("orbitX", &C::orbitX)
      .field("orbitY", &C::orbitY)
      .field("minOrbitY", &C::minOrbitY)
      .field("maxOrbitY", &C::maxOrbitY)
      .field("orbitXSpeed", &C::orbitXSpeed)
      .field("orbitYSpeed", &C::orbitYSpeed)
      .field("orbitSmooth", &C::orbitSmooth)
      .field("currentRotation", &C::currentRotation)
      .field("wantedRotation", &C::wantedRotation)
      .field("FadeImage", &C::FadeImage)
      .field("EngineOnButton", &C::EngineOnButton)
      .operation("StartCameraAnimation", &C::StartCameraAnimation)
      .operation("OffStartCameraAnimation", &C::OffStartCameraAnimation)
      .operation("OnControls", &C::OnControls)
      .operation("ChangeWeather", &C::ChangeWeather)
      .operation_fn("AssignPlayerCar", [](C& c) { c.AssignPlayerCar(); })
      .operation_fn<GameObject*>("AssignPlayerCarTo", [](C& c, GameObject* p) { c.AssignPlayerCar(p); })
      .operation("SetSprintFOV", &C::SetSprintFOV)
      .operation("ToggleCamera", &C::ToggleCamera)
      .operation("RemoveTarget", &C::RemoveTarget)
      .operation("ResetCamera", &C::ResetCamera)
      .operation("returnToOriginalPoint", &C::returnToOriginalPoint)
      .operation("FinalCameraAnimation", &C::FinalCameraAnimation);

  registry.add<CameraAngleColliderEnter>("CameraAngleColliderEnter").field("CameraAngle", &CameraAngleColliderEnter::CameraAngle);
  registry.add<CameraAngleColliderExit>("CameraAngleColliderExit");
  // The drag handlers need no entry here, as they are overrides of the pointer handler interfaces.
  registry.add<UIDrag>("UIDrag")
      .field("isPressing", &UIDrag::isPressing)
      .field("cam", &UIDrag::cam)
      .field("isFlyingCarCam", &UIDrag::isFlyingCarCam);
  registry.add<CameraRotation>("CameraRotation").field("target", &CameraRotation::target).field("speed", &CameraRotation::speed);
  // FPS is read again on each tick, so a change takes effect from the next one: 5 gives a period
  // of 0.2 s, and zero or less gives 1 s. A camera on the component's own object replaces
  // renderCam at start.
  registry.add<ReflectionCamLimiter>("ReflectionCamLimiter")
      .field("FPS", &ReflectionCamLimiter::FPS)
      .field("renderCam", &ReflectionCamLimiter::renderCam);
  // Left empty, mainCamera is looked up by tag at start.
  registry.add<RotateToCamera>("RotateToCamera").field("mainCamera", &RotateToCamera::mainCamera);
  // Degrees per second, unlike the next entry's speed.
  registry.add<Rotate>("Rotate").field("rotateZSpeed", &Rotate::rotateZSpeed);
  // Degrees per frame: the default 1 makes 60 degrees per second at 60 frames per second.
  registry.add<Rotate2d>("Rotate2d").field("speed", &Rotate2d::speed);
  // The defaults are no target and speed 0, so both have to be set before anything turns.
  registry.add<Rotate_Object>("Rotate_Object").field("target", &Rotate_Object::target).field("speed", &Rotate_Object::speed);
  // Speed starts at 0, so naming an axis alone causes no motion.
  registry.add<Rotator>("Rotator").field("axisToRotate", &Rotator::axisToRotate).field("Speed", &Rotator::Speed);
  // A duration of zero or less puts the camera at the end of its sweep at once. The elapsed time
  // is left out, as on_enable() resets it.
  registry.add<IntroFlyover>("IntroFlyover")
      .field("target", &IntroFlyover::target)
      .field("radius", &IntroFlyover::radius)
      .field("height", &IntroFlyover::height)
      .field("sweepDegrees", &IntroFlyover::sweepDegrees)
      .field("duration", &IntroFlyover::duration);
  // The saved fog density and the route band are working state of a shown view, so only the tuning
  // values are fields.
  registry.add<CourseOverview>("CourseOverview")
      .field("pitchDegrees", &CourseOverview::pitchDegrees)
      .field("margin", &CourseOverview::margin)
      .field("fogDensity", &CourseOverview::fogDensity)
      .operation("Show", &CourseOverview::Show)
      .operation("Hide", &CourseOverview::Hide);
  // Degrees per unit of pointer axis: at the default 20, a drag of 10 pixels turns the object 10 *
  // 0.1 * 20 = 20 degrees.
  registry.add<TouchRoatation>("TouchRoatation").field("rotationSpeed", &TouchRoatation::rotationSpeed);
}

}  // namespace offroad
