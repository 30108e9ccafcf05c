/*
 * Moves each voice's position forward by elapsed real time, so voices loop or finish without a
 * sound device.
 */
#include "platform/audio/null_audio.h"

#include <cmath>

namespace offroad {

bool NullAudio::backend_start(Voice& voice, double start_position) {
  // Any value from zero up marks the voice as started; backend_update finishes voices below zero.
  voice.channel = 0;
  voice.position = start_position;
  return true;
}

void NullAudio::backend_update(Voice& voice, const VoiceMix& mix, float real_seconds) {
  if (voice.channel < 0) {
    voice.finished = true;
    return;
  }
  if (mix.paused || voice.finished || !voice.clip) return;
  double length = static_cast<double>(voice.clip->sample_count());
  if (length <= 0) {
    voice.finished = true;
    return;
  }
  // Half a second of a 44100 Hz clip at pitch 2 advances 44100 samples.
  voice.position += static_cast<double>(real_seconds) * voice.clip->sample_rate() * mix.pitch;
  if (voice.position >= length) {
    if (mix.loop) voice.position = std::fmod(voice.position, length);
    else voice.finished = true;
  }
}

}  // namespace offroad
