#pragma once
// A deep-water volume: while the player vehicle stays in it the drowning meter fills by
// 0.0006 each physics step; a full meter respawns the vehicle. Leaving empties the meter.
#include "platform/core/core.h"

namespace offroad {

class CarDrowning : public Component {
 public:
  static constexpr float kFillPerStep = 0.0006f;

  Handle<GameObject> DrowningSlider;  // an object with a filled Image (0..1)
  Handle<GameObject> waterImg;

  void on_trigger_stay(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

 private:
  double last_step_ = -1;  // the physics step the meter last rose in
};

}  // namespace offroad
