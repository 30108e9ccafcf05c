/*
 * Changes the scene's look and sound in one call to ChangeWeather, then holds the music down from
 * update. The two are linked by lowMusic: until ChangeWeather sets it, update leaves the music
 * volume alone. The sky, rain, music and vehicle are each optional, and a missing one skips just
 * its own step.
 */
#include "drive/SetWeather.h"

#include "platform/audio/audio_source.h"
#include "platform/render/render_settings.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene_manager.h"

namespace offroad {

namespace {
// The vehicle the player drives: the vehicle package's active player vehicle, else the
// vehicle on the object tagged "Player".
VehicleController* player_vehicle(Engine& engine) {
  if (VehicleSceneManager* vehicles = VehicleSceneManager::find(engine))
    if (VehicleController* active = vehicles->active_player_vehicle()) return active;
  if (GameObject* player = engine.find_with_tag("Player")) return player->get_component_in_children<VehicleController>();
  return nullptr;
}
}  // namespace

void SetWeather::ChangeWeather() {
  RenderSettings& look = RenderSettings::current(engine());
  look.ambient_light = {0.25f, 0.16f, 0.16f, 0};
  if (nightSkyBox) look.skybox = nightSkyBox;
  if (rain) rain->set_active(true);
  lowMusic = true;
  if (auto* own = get_component<AudioSource>()) own->set_enabled(true);
  if (VehicleController* vehicle = player_vehicle(engine())) vehicle->engine_sound_base_volume = 1;
}

void SetWeather::update() {
  if (!bgMusic || !lowMusic) return;
  // Written again on every update, so a volume set elsewhere lasts only until the next one.
  if (auto* music = bgMusic->get_component<AudioSource>()) music->volume = kLowMusicVolume;
}

}  // namespace offroad
