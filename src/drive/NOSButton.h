#pragma once
// The boost button: full throttle for 3 s of game time, taken from the player's controls.
#include "platform/core/core.h"

namespace offroad {

class VehicleController;

class NOSButton : public Component {
 public:
  static inline bool isNosEnabled = false;  // kept for the scenes; nothing reads it
  Handle<VehicleController> vehicleScr;     // the player vehicle's controller

  void start() override;

  void NoSEnable();
  void NoSDisable();

 private:
  VehicleController* vehicle();
};

}  // namespace offroad
