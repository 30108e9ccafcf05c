#pragma once
// The game's two audio channels, effects and music, and what plays on them: button
// clicks, effect clips, the boost sound and background music picked at random for the
// menu or the drive. One per scene: SoundsManager::Instance finds the scene's, or makes
// one from the resource template "SoundsManager" (assets/templates/SoundsManager.json).
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace offroad {

class SoundsManager : public Component {
 public:
  static inline Handle<SoundsManager> _instance;

  Handle<AudioSource> SourceAudio_sounds;  // effects: one clip at a time
  Handle<AudioSource> SourceAudio_music;   // background music
  AudioClipPtr ButtonClip;
  AudioClipPtr NITRO;
  std::vector<AudioClipPtr> InGameBGs;
  std::vector<AudioClipPtr> MainMenuBGs;

  // The cached one, else the scene's, else a new copy of the resource template. Null only
  // when none can be made (an engine without scene files).
  static SoundsManager* Instance(Engine& engine);

  // Volumes from "SoundsVolume" and "MusicVolume" (1 when absent), then menu music.
  void Init();
  void ToMainMenu();
  void ToGamePlay();
  void PlaySound(AudioClipPtr clip);
  void PlayButtonSound();
  void PlayNitroSound();
  // Stops the effects channel only while it plays the boost sound.
  void StopNitroSound();
  void SoundsVolume(float volume);
  void MusicVolume(float volume);
  void PlayDefaultSound() {}

  void awake() override;

 private:
  void play_random(const std::vector<AudioClipPtr>& clips);
};

}  // namespace offroad
