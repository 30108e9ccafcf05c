#pragma once
// Audio through SDL2_mixer. Each voice has a mixer channel; the channel's effect hook fills
// its buffer from the clip at the voice's pitch (resampled), volume and pan, so pitch can
// follow an engine's revs while it plays. Voice settings cross to the audio thread under a
// lock, once a frame.
#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_service.h"

struct Mix_Chunk;

namespace offroad {

class MixerAudio final : public Audio {
 public:
  static constexpr int kChannels = 32;

  explicit MixerAudio(Engine& engine);
  ~MixerAudio() override;

  bool ok() const { return open_; }
  // SDL lets the device play two more buffers (about 46 ms) when it closes: at the end of a
  // run that wait happens on a thread of its own, beside the rest of the shutdown.
  void begin_close() override;
  const std::string& error() const { return error_; }
  AudioKind kind() const override { return AudioKind::Mixer; }
  // Frames the channels have filled so far (tests check that sound flows).
  uint64_t frames_mixed() const;

 protected:
  bool backend_start(Voice& voice, double start_position) override;
  void backend_stop(Voice& voice) override;
  void backend_update(Voice& voice, const VoiceMix& mix, float real_seconds) override;
  int output_rate() const override { return rate_; }

 private:
  struct Channel {
    AudioClipPtr clip;
    double position = 0;
    double step = 1;
    float gain_left = 1, gain_right = 1;
    bool loop = false;
    bool paused = false;
    bool active = false;
    bool finished = false;
  };
  struct Hook {
    MixerAudio* self;
    int index;
  };
  static void effect(int channel, void* stream, int length, void* user);
  void fill(int index, int16_t* out, int frames);

  bool open_ = false;
  bool device_open_ = false;
  bool owns_sdl_audio_ = false;
  std::string error_;
  int rate_ = 44100;
  int device_channels_ = 2;
  std::vector<uint8_t> silence_;
  Mix_Chunk* carrier_ = nullptr;
  mutable std::mutex mutex_;  // guards channels_ and frames_mixed_
  std::array<Channel, kChannels> channels_;
  std::array<Hook, kChannels> hooks_;
  std::array<bool, kChannels> in_use_{};
  uint64_t frames_mixed_ = 0;
  bool closing_ = false;  // the channels are halted and the device is closing on closer_
  std::thread closer_;
};

}  // namespace offroad
