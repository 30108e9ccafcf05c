#pragma once
// A sound player on an object: a clip with volume, pitch and loop, played, stopped and
// paused by the game. The audio service mixes it (SDL2_mixer in a window run, a silent
// stand-in that keeps time in headless runs), so is_playing() and time() behave the same
// everywhere: a clip that is not looping stops by itself at its end.
//
// With play_on_awake the source plays whenever it becomes enabled; disabling it stops it.
// With a spatial blend above 0 it is quieter the farther it is from the audio listener and
// sits left or right of it.
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace offroad {

class Audio;

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;              // 0..1
  float pitch = 1;               // playback speed (0.05..4)
  bool loop = false;
  bool play_on_awake = true;
  bool mute = false;
  float spatial_blend = 0;       // 0: 2D, 1: fully 3D
  float min_distance = 1;        // 3D: full volume up to here
  float max_distance = 500;      // 3D: no quieter beyond here
  bool ignore_listener_pause = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once over whatever this source plays (button clicks); not reported by
  // is_playing.
  void PlayOneShot(AudioClipPtr one_shot, float volume_scale = 1);

  bool is_playing() const { return playing_ && !paused_; }
  bool is_paused() const { return playing_ && paused_; }
  // Position in the clip, seconds.
  float time() const { return position_; }
  void set_time(float seconds);

  void set_clip(AudioClipPtr c) { clip = std::move(c); }
  void set_volume(float v) { volume = v; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class Audio;
  Audio* audio() const;

  bool playing_ = false;
  bool paused_ = false;
  float position_ = 0;
  uint64_t play_serial_ = 0;  // grows with every Play and seek: the service restarts its voice
};

}  // namespace offroad
