#pragma once
// The drive scene's third-person chase camera rig. Follows the player vehicle from behind
// at a tuned distance and height, lets the player orbit it by dragging, plays a 5 s intro
// shot before the engine-start button appears, and is re-tuned at the finish.
#include "platform/core/core.h"

namespace offroad {

class Camera;

// What the camera button cycles through (the vehicle package's camera mode, modulo the
// views there are): the tuned chase view, a close one just behind the vehicle, a far one.
enum class CameraView { Chase = 0, Close = 1, Far = 2 };

class CustomCamera : public Component {
 public:
  Handle<GameObject> AnimatedCamera;  // the intro camera shown for the first 5 s
  bool isRendering = true;
  Handle<GameObject> playerCar;
  Handle<Camera> thisCam;             // found among the rig's children on creation
  Handle<GameObject> pivot;
  Vec3 targetPosition{0, 0, 0};
  int direction = -1;                 // 1 = view from the front
  float TPSDistance = 6;
  float TPSHeight = 2;
  float TPSRotationDamping = 5;
  float TPSTiltMaximum = 15;
  float TPSTiltAngle = 0;
  float TPSYawAngle = 0;
  float TPSPitchAngle = 7;
  float TPSOffsetX = 0;
  float TPSOffsetY = 0.5f;
  float targetFieldOfView = 60;
  float normalFOV = 50;
  float SprintFOV = 80;
  Vec3 collisionPos{0, 0, 0};
  Quat collisionRot = quat_identity;
  Quat orbitRotation = quat_identity;
  float orbitX = 0;
  float orbitY = 0;
  float minOrbitY = -20;
  float maxOrbitY = 80;
  float orbitXSpeed = 50;
  float orbitYSpeed = 50;
  float orbitSmooth = 10;
  Quat currentRotation = quat_identity;
  Quat wantedRotation = quat_identity;
  Handle<GameObject> FadeImage;
  Handle<GameObject> EngineOnButton;

  void awake() override;
  void start() override;
  void update() override;
  void late_update() override;

  void StartCameraAnimation();
  void OffStartCameraAnimation();
  void OnControls();
  void ChangeWeather();
  void AssignPlayerCar();
  void AssignPlayerCar(GameObject* p);
  void SetSprintFOV(bool sprint);
  void ToggleCamera(bool state);
  void RemoveTarget();
  void ResetCamera();
  void returnToOriginalPoint();
  void FinalCameraAnimation();
  // A drag on the drag surface, in screen pixels.
  void OnDrag(const Vec2& delta);

  // The follow and orbit steps of one late update for a vehicle at `position` / `rotation`,
  // with the frame's delta time and whether the first second since start-up has passed.
  // The distance and height are those of `view` (the chase view uses them as tuned).
  void Follow(const Vec3& position, const Quat& rotation, float delta_time, bool eased,
              CameraView view = CameraView::Chase);
  void Orbit(float delta_time);

  // The driving controls canvas of the vehicle package (hidden during the intro).
  void set_driving_controls_enabled(bool enabled);

  // The view the camera button has chosen (it holds until the button is pressed again).
  CameraView view() const;
  // Distance and height of a view, from the tuned chase values.
  static Vec2 ViewDistanceAndHeight(CameraView view, float distance, float height);
  // The point of the vehicle the camera follows and looks at: the vehicle's "CameraTarget"
  // child (its body top: the per-vehicle tables are meant from there), else its origin.
  static const Transform& FollowedPoint(const GameObject& vehicle);
};

}  // namespace offroad
