/*
 * Stores the object's own angles at start, then in each late update rebuilds the rotation from
 * them with the camera's yaw.
 */
#include "camera/RotateToCamera.h"

namespace offroad {

void RotateToCamera::start() {
  // A camera set beforehand wins over the tag lookup.
  if (!mainCamera)
    if (GameObject* cam = engine().find_with_tag("MainCamera")) mainCamera = cam;
  own_euler_ = transform().euler_angles();
}

void RotateToCamera::late_update() {
  GameObject* cam = mainCamera.get();
  if (!cam) {
    log("Could not find Main Camra. Please add a Main Camera or set it manually for -Reflection Camera- gameobject.");
    return;
  }
  transform().set_euler_angles(Vec3(own_euler_.x, cam->transform().euler_angles().y, own_euler_.z));
}

}  // namespace offroad
