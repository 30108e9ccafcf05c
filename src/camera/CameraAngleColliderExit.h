#pragma once
// The end of a camera height zone: restores the height saved by the entry zone.
#include "platform/core/core.h"

namespace offroad {

class CameraAngleColliderExit : public Component {
 public:
  void on_trigger_enter(Collider& other) override;
};

}  // namespace offroad
