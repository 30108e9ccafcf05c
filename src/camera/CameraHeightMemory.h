#pragma once
// Where a camera height zone keeps the chase camera's height while the player is inside it.
// The level flow manager of a drive scene remembers it; the camera side only needs this
// much, so the camera does not depend on the level flow.
namespace offroad {

class CameraHeightMemory {
 public:
  virtual ~CameraHeightMemory() = default;
  virtual void remember_camera_height(float height) = 0;
  virtual float remembered_camera_height() const = 0;
};

}  // namespace offroad
