#pragma once
// The audio service: plays the scene's audio sources through a backend and holds the
// global listener volume and pause. It is an engine System: after every frame it follows
// each playing source (volume, pitch, position relative to the listener) and notices clips
// that ended.
//   AudioKind::Mixer  SDL2_mixer on the sound device (SDL_AUDIODRIVER=dummy in tests)
//   AudioKind::Null   headless runs: no device; playback time still passes
//
//   Audio::install(engine, AudioKind::Mixer);
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/handle.h"
#include "platform/core/system.h"

namespace offroad {

class AudioSource;
class Engine;

enum class AudioKind { Mixer, Null };

class Audio : public System {
 public:
  explicit Audio(Engine& engine) : engine_(engine) {}
  ~Audio() override = default;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Makes the service of that kind, registers it as the engine's Audio service and adds it
  // to the frame. Mixer falls back to Null (with a log line) when no sound device opens.
  static Audio& install(Engine& engine, AudioKind kind);
  static void uninstall(Engine& engine);

  virtual AudioKind kind() const = 0;
  // The run is ending: the device may start closing now, in the background, while the
  // rest of the game shuts down. No new sound starts after this; the service's end
  // finishes the close.
  virtual void begin_close() {}

  float listener_volume() const { return listener_volume_; }
  void set_listener_volume(float volume);
  bool listener_paused() const { return listener_paused_; }
  void set_listener_paused(bool paused) { listener_paused_ = paused; }

  // Sounds being mixed now (sources and one-shots).
  int voice_count() const { return static_cast<int>(voices_.size()); }

  void late_frame(Engine& engine) override;

  // Called by AudioSource.
  void start(AudioSource& source);
  void stop(AudioSource& source);
  void play_one_shot(AudioSource& source, AudioClipPtr clip, float volume_scale);

 protected:
  struct Voice {
    Handle<AudioSource> source;
    AudioClipPtr clip;
    uint64_t serial = 0;     // the source's play serial this voice plays
    bool one_shot = false;
    float one_shot_volume = 1;
    int channel = -1;        // the backend's channel
    double position = 0;     // samples into the clip
    bool finished = false;
  };
  // What the mixer needs for one voice this frame.
  struct VoiceMix {
    float gain_left = 1, gain_right = 1;
    double step = 1;         // clip samples per output sample at pitch 1: from the rates
    float pitch = 1;
    bool loop = false;
    bool paused = false;
  };
  // Backends: begin a voice (false when it cannot be played), end it, and apply the mix
  // and read back where it is (position, finished) once a frame.
  virtual bool backend_start(Voice& voice, double start_position) = 0;
  virtual void backend_stop(Voice& voice) = 0;
  virtual void backend_update(Voice& voice, const VoiceMix& mix, float real_seconds) = 0;
  virtual int output_rate() const = 0;

  Engine& engine_;
  std::vector<Voice> voices_;
  float listener_volume_ = 1;
  bool listener_paused_ = false;
};

}  // namespace offroad
