#pragma once
// Marks a camera rig as the package's player camera: while enabled it is the
// VehicleSceneManager's active player camera; `camera_mode` mirrors the manager's mode.
#include "platform/core/core.h"

namespace offroad {

class VehicleCamera : public Component {
 public:
  int camera_mode() const;
  void next_mode();  // operation "next_mode"

  void on_enable() override;
  void on_disable() override;
};

}  // namespace offroad
