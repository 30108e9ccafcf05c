/*
 * Keeps a list of voices, one for each playing source plus one for each one-shot, and drives a
 * backend with it. AudioSource calls add and remove voices; late_frame then matches each voice to
 * its source, works out gain, pan and speed, hands them to the backend and writes the position
 * back to the source. A play serial copied into the voice ties it to one particular Play or seek.
 */
#include "platform/audio/audio_service.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_audio.h"
#include "platform/audio/null_audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace offroad {

Audio& Audio::install(Engine& engine, AudioKind kind) {
  uninstall(engine);
  std::unique_ptr<Audio> audio;
  if (kind == AudioKind::Mixer) {
    auto mixer = std::make_unique<MixerAudio>(engine);
    if (mixer->ok()) audio = std::move(mixer);
    else log_warning("audio: " + mixer->error() + "; playing silently");
  }
  if (!audio) audio = std::make_unique<NullAudio>(engine);
  Audio& ref = engine.services().add<Audio>(std::move(audio));
  engine.add_system(ref);
  return ref;
}

void Audio::uninstall(Engine& engine) {
  if (Audio* a = engine.services().get<Audio>()) {
    // Voices are stopped here, while the backend object is whole: a virtual call from the base
    // destructor would no longer reach it.
    for (Voice& v : a->voices_) a->backend_stop(v);
    a->voices_.clear();
    engine.remove_system(*a);
    engine.services().remove<Audio>();
  }
}

void Audio::set_listener_volume(float volume) { listener_volume_ = std::clamp(volume, 0.f, 1.f); }

void Audio::start(AudioSource& source) {
  // Dropping the old voice first keeps a source to one voice of its own; its one-shots play on.
  stop(source);
  Voice v;
  v.source = Handle<AudioSource>(&source);
  v.clip = source.clip;
  v.serial = source.play_serial_;
  // Seconds become clip samples: 1.5 s at 44100 Hz starts at sample 66150.
  double start = static_cast<double>(source.position_) * (source.clip ? source.clip->sample_rate() : 0);
  // A sound the backend cannot take (every channel busy) is kept without a channel: it
  // ends on the next frame, so the source does not report playing for ever.
  if (!backend_start(v, start)) v.channel = -1;
  voices_.push_back(std::move(v));
}

void Audio::stop(AudioSource& source) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->one_shot && it->source == &source) {
      backend_stop(*it);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

void Audio::play_one_shot(AudioSource& source, AudioClipPtr clip, float volume_scale) {
  Voice v;
  v.source = Handle<AudioSource>(&source);
  v.clip = std::move(clip);
  v.one_shot = true;
  v.one_shot_volume = std::max(volume_scale, 0.f);
  if (!backend_start(v, 0)) return;
  voices_.push_back(std::move(v));
}

void Audio::late_frame(Engine& engine) {
  float dt = engine.time().unscaled_delta_time;
  const AudioListener* listener = AudioListener::find(engine);
  Vec3 ear = listener ? listener->transform().position() : Vec3(0);
  Vec3 right = listener ? listener->transform().right() : Vec3(1, 0, 0);

  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    AudioSource* s = v.source.get();
    // A one-shot ends early only when its source is gone, since stopping or restarting the source
    // does not concern it.
    bool ended = !s || !v.clip || (!v.one_shot && (!s->playing_ || s->play_serial_ != v.serial));
    if (!ended) {
      VoiceMix mix;
      float gain = (s->mute ? 0.f : std::clamp(s->volume, 0.f, 1.f)) * listener_volume_;
      if (v.one_shot) gain *= v.one_shot_volume;
      float pan = 0;
      float blend = std::clamp(s->spatial_blend, 0.f, 1.f);
      if (blend > 0 && listener) {
        // Logarithmic roll-off from the minimum distance, held beyond the maximum.
        Vec3 to = s->transform().position() - ear;
        float d = glm::length(to);
        float min_d = std::max(s->min_distance, 0.01f);
        // With a minimum of 1 and a maximum of 500, distance 4 gives 0.25 and anything past 500
        // stays at 0.002. A blend of 0.5 turns that 0.25 into a gain factor of 0.625.
        float attenuation = d <= min_d ? 1.f : min_d / std::min(d, std::max(s->max_distance, min_d));
        gain *= 1 - blend + blend * attenuation;
        if (d > 1e-4f) pan = glm::dot(to / d, right) * blend;
      }
      // Equal-power pan.
      float angle = (std::clamp(pan, -1.f, 1.f) + 1) * 0.25f * 3.14159265f;
      // The factor of root two makes a centred sound exactly 1 on both sides; fully right gives 0
      // and about 1.41.
      mix.gain_left = gain * std::cos(angle) * 1.41421356f;
      mix.gain_right = gain * std::sin(angle) * 1.41421356f;
      mix.step = static_cast<double>(v.clip->sample_rate()) / std::max(output_rate(), 1);
      mix.pitch = std::clamp(s->pitch, 0.05f, 4.f);
      mix.loop = !v.one_shot && s->loop;
      mix.paused = (!v.one_shot && s->paused_) || (listener_paused_ && !s->ignore_listener_pause);
      backend_update(v, mix, dt);
      if (!v.one_shot) s->position_ = static_cast<float>(v.position / v.clip->sample_rate());
      if (v.finished) {
        if (!v.one_shot) {
          // Without this reset the source would go on reporting that it plays after its clip
          // ended.
          s->playing_ = false;
          s->paused_ = false;
          s->position_ = 0;
        }
        ended = true;
      }
    }
    if (ended) {
      backend_stop(v);
      // The next voice slides into slot i, so i must not advance; v is invalid from here on.
      voices_.erase(voices_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace offroad
