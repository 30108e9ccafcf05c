#pragma once
// Audio for headless runs: nothing is heard, but voices keep time as real playback would
// (a clip of 1 s played at pitch 2 ends after half a second of real time).
#include "platform/audio/audio_service.h"

namespace offroad {

class NullAudio final : public Audio {
 public:
  explicit NullAudio(Engine& engine) : Audio(engine) {}
  AudioKind kind() const override { return AudioKind::Null; }

 protected:
  bool backend_start(Voice& voice, double start_position) override;
  void backend_stop(Voice&) override {}
  void backend_update(Voice& voice, const VoiceMix& mix, float real_seconds) override;
  int output_rate() const override { return 44100; }
};

}  // namespace offroad
