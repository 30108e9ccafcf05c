/*
 * Holds the play state of one source and tells the audio service when a voice must begin or end.
 * Pausing makes no call, because the service reads the flags every frame.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace offroad {

Audio* AudioSource::audio() const { return engine().services().get<Audio>(); }

void AudioSource::Play() {
  if (!clip) return;
  if (!is_active_and_enabled()) {
    log_warning(fmt::format("AudioSource on '{}': cannot play while disabled or inactive", game_object().path()), this);
    return;
  }
  playing_ = true;
  paused_ = false;
  position_ = 0;
  // The serial must grow before start() copies it into the new voice, or late_frame would see a
  // mismatch and end that voice.
  ++play_serial_;
  if (Audio* a = audio()) a->start(*this);
}

void AudioSource::Stop() {
  // Read before the flags are cleared, so a second Stop, as when disabling is followed by
  // destruction, makes no service call.
  bool was = playing_;
  playing_ = false;
  paused_ = false;
  position_ = 0;
  if (was)
    if (Audio* a = audio()) a->stop(*this);
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClipPtr one_shot, float volume_scale) {
  if (!one_shot || !is_active_and_enabled()) return;
  if (Audio* a = audio()) a->play_one_shot(*this, std::move(one_shot), volume_scale);
}

void AudioSource::set_time(float seconds) {
  float length = clip ? clip->length() : 0;
  position_ = std::clamp(seconds, 0.f, length);
  if (playing_) {
    // Seeking restarts the voice at the clamped position and leaves paused_ alone, so a paused
    // source stays paused.
    ++play_serial_;
    if (Audio* a = audio()) a->start(*this);
  }
}

void AudioSource::on_enable() {
  if (play_on_awake && clip) Play();
}

void AudioSource::on_disable() { Stop(); }

void AudioSource::on_destroy() { Stop(); }

}  // namespace offroad
