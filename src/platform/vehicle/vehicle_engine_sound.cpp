/*
 * While the engine runs, the revs between idle and limiter become a 0..1 share that sets the
 * pitch, and the larger of that share and the load sets the volume.
 */
#include "platform/vehicle/vehicle_engine_sound.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"
#include "platform/vehicle/vehicle_controller.h"

namespace offroad {

VehicleController* VehicleEngineSound::vehicle() {
  // Searched again on later calls until a vehicle is found, then kept.
  if (!vehicle_) vehicle_ = Handle<VehicleController>(game_object().get_component_in_parent<VehicleController>());
  return vehicle_.get();
}

void VehicleEngineSound::update() {
  AudioSource* source = get_component<AudioSource>();
  VehicleController* car = vehicle();
  if (!source || !car) return;
  if (!car->engine_running) {
    source->set_volume(0);
    return;
  }
  const auto& motor = car->motor;
  // The minimum of 1 avoids dividing by zero when both limits are equal.
  float span = std::max(1.f, motor.max_rpm - motor.idle_rpm);
  float revs = std::clamp((car->engine_rpm() - motor.idle_rpm) / span, 0.f, 1.f);
  source->pitch = idle_pitch + (max_pitch - idle_pitch) * revs;
  float load = std::clamp(car->engine_load(), 0.f, 1.f);
  // With an idle_share of 0.45, half revs and no load give 0.725 of the base volume.
  source->set_volume(car->engine_sound_base_volume * (idle_share + (1 - idle_share) * std::max(load, revs)));
  if (!source->is_playing()) source->Play();
}

void register_vehicle_engine_sound(TypeRegistry& registry) {
  registry.add<VehicleEngineSound>("VehicleEngineSound")
      .field("idle_pitch", &VehicleEngineSound::idle_pitch)
      .field("max_pitch", &VehicleEngineSound::max_pitch)
      .field("idle_share", &VehicleEngineSound::idle_share);
}

}  // namespace offroad
