#pragma once
// A full-screen drag surface that swings the chase camera around the vehicle.
#include "platform/core/core.h"

namespace offroad {

class CustomCamera;

class UIDrag : public Component {
 public:
  bool isPressing = false;
  Handle<CustomCamera> cam;
  bool isFlyingCarCam = false;  // kept for the scenes; nothing reads it

  void OnDrag(const Vec2& delta);
  void OnEndDrag();
};

}  // namespace offroad
