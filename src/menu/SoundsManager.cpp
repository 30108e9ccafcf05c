/*
 * Hands clips to two audio sources, one for effects and one for music, and sets their volumes from
 * the saved preferences. Playing replaces the source's clip and starts it, so a new effect takes
 * the place of the one before. Callers reach the component through Instance, which tries the
 * cached handle, then a search, then the template, and stores what it finds for the next call.
 */
#include "menu/SoundsManager.h"

#include <random>

#include "platform/scene_io/scene_file.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"
#include "progress/progress_prefs.h"

namespace offroad {

SoundsManager* SoundsManager::Instance(Engine& engine) {
  if (SoundsManager* cached = _instance.get()) return cached;
  if (auto* found = engine.find_object_of_type<SoundsManager>(true)) {
    _instance = found;
    return found;
  }
  SceneFileLoader* loader = engine.services().get<SceneFileLoader>();
  Scene* scene = engine.scenes().active_scene();
  if (!loader || !scene) return nullptr;
  std::string error;
  GameObject* root = loader->build_template(*scene, "SoundsManager", nullptr, error);
  if (!root) {
    log_error("SoundsManager: " + error);
    return nullptr;
  }
  engine.awaken(*root);
  if (auto* made = root->get_component<SoundsManager>()) {
    _instance = made;
    return made;
  }
  log_error("SoundsManager: the template \"SoundsManager\" has no SoundsManager component");
  return nullptr;
}

void SoundsManager::awake() {
  // An instance already cached keeps its place; a later one still sets the volumes of its own
  // sources.
  if (!_instance) _instance = this;
  // The player's volumes hold on every channel from the moment it exists.
  SoundsVolume(progress::get_float(engine(), keys::SoundsVolume, progress::VolumeAbsent));
  MusicVolume(progress::get_float(engine(), keys::MusicVolume, progress::VolumeAbsent));
}

// The volumes are set before the music starts, so its first moment already has the player's level.
void SoundsManager::Init() {
  SoundsVolume(progress::get_float(engine(), keys::SoundsVolume, progress::VolumeAbsent));
  MusicVolume(progress::get_float(engine(), keys::MusicVolume, progress::VolumeAbsent));
  play_random(MainMenuBGs);
}

void SoundsManager::ToMainMenu() { play_random(MainMenuBGs); }
void SoundsManager::ToGamePlay() { play_random(InGameBGs); }

void SoundsManager::play_random(const std::vector<AudioClipPtr>& clips) {
  AudioSource* music = SourceAudio_music.get();
  if (clips.empty() || !music) return;
  // Seeded once and shared by all later picks. The same clip may come up twice in a row.
  static std::minstd_rand pick(std::random_device{}());
  // Both bounds are included, hence the minus one; the check for an empty list above keeps it from
  // wrapping around.
  std::uniform_int_distribution<size_t> any(0, clips.size() - 1);
  music->set_clip(clips[any(pick)]);
  music->Play();
}

void SoundsManager::PlaySound(AudioClipPtr clip) {
  AudioSource* sounds = SourceAudio_sounds.get();
  if (!sounds || !clip) return;
  sounds->set_clip(std::move(clip));
  sounds->Play();
}

void SoundsManager::PlayButtonSound() { PlaySound(ButtonClip); }
void SoundsManager::PlayNitroSound() { PlaySound(NITRO); }

void SoundsManager::StopNitroSound() {
  AudioSource* sounds = SourceAudio_sounds.get();
  // NITRO is tested first, since an unset one would otherwise equal the empty clip of an unused
  // channel.
  if (sounds && NITRO && sounds->clip == NITRO) sounds->Stop();
}

void SoundsManager::SoundsVolume(float volume) {
  if (AudioSource* sounds = SourceAudio_sounds.get()) sounds->set_volume(volume);
}

void SoundsManager::MusicVolume(float volume) {
  if (AudioSource* music = SourceAudio_music.get()) music->set_volume(volume);
}

}  // namespace offroad
