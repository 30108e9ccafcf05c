#pragma once
// On the showroom panel: opening the panel shows the current vehicle, or first takes back
// the vehicles tried in the drive the player has just come back from; closing it hides the
// showroom's vehicles.
#include "platform/core/core.h"

namespace offroad {

class VehicleSpawner : public Component {
 public:
  void on_enable() override;
  void on_disable() override;
};

}  // namespace offroad
