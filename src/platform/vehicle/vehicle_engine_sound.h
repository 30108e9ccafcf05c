#pragma once
// The engine's voice: on the vehicle's engine-sound object, it keeps the looping engine
// clip playing with a pitch that follows the revs and a volume that follows the load,
// scaled by the vehicle's engine_sound_base_volume. Silent while the engine is off.
#include "platform/core/component.h"

namespace offroad {

class AudioSource;
class TypeRegistry;
class VehicleController;

class VehicleEngineSound : public Component {
 public:
  float idle_pitch = 0.7f;  // at idle revs
  float max_pitch = 2.1f;   // at the rev limiter
  float idle_share = 0.45f; // share of the base volume heard at idle with no load

  void update() override;

 private:
  VehicleController* vehicle();
  Handle<VehicleController> vehicle_;
};

void register_vehicle_engine_sound(TypeRegistry& registry);

}  // namespace offroad
