#pragma once
// The showroom's orbit camera: it circles the vehicle on show, turning slowly by itself, and
// a drag turns it around (sideways) and over (up and down, within the pitch limits); the
// turn eases out after the finger lets go. A drag on the vehicle turns the vehicle, not it. The menu sets the orbit distance every frame
// (closer while the screen is held).
#include "platform/core/core.h"

namespace offroad {

class Camera;

class CameraMotionControls : public Component {
 public:
  bool autoRotate = true;
  float rotationSpeed = 0.1f;
  float startRotation = 180;      // degrees: the first yaw
  float rotationSmoothing = 2;
  Handle<GameObject> target;      // what the camera circles
  float rotationSensitivity = 1;
  Vec2 rotationLimit{5, 80};      // pitch min, max (degrees)
  float zAxisDistance = 0.45f;

  // Zoom settings: declared for the scene files, unused (the showroom has no pinch zoom).
  bool zoomMode = false;
  Vec2 cameraZoomRangeFOV{10, 60};
  Vec2 cameraZoomRangeZAxis{10, 60};
  float zoomSoothness = 10;
  float zoomSensitivity = 2;
  float cameraFieldOfView = 0;
  float zoomVelocity = 0;
  float zoomVelocityZAxis = 0;

  float xVelocity = 0, yVelocity = 0, xRotationAxis = 0, yRotationAxis = 0;

  // Angle folded once into [-360, 360], then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void awake() override;
  void start() override;
  void late_update() override;

 private:
  Handle<Camera> camera_;
};

}  // namespace offroad
