/*
 * Plays voices by looping a silent chunk on one mixer channel per voice and overwriting each
 * buffer in an effect hook. backend_start claims a free channel and attaches the hook, fill()
 * resamples the clip on the audio thread, and backend_update sends gains, step and pause in and
 * brings position and finished back. The audio thread shares channels_ under mutex_, while in_use_
 * is kept outside the lock. begin_close halts playback and closes the device on another thread,
 * which the destructor joins.
 */
#include "platform/audio/mixer_audio.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/core/log.h"

namespace offroad {

MixerAudio::MixerAudio(Engine& engine) : Audio(engine) {
  // Remember whether the subsystem was started here, so that shutdown leaves alone one that
  // somebody else started.
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error_ = std::string("cannot start SDL audio: ") + SDL_GetError();
      return;
    }
    owns_sdl_audio_ = true;
  }
  // 16-bit stereo at 44.1 kHz exactly: SDL converts for the device when it differs.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    error_ = std::string("cannot open the sound device: ") + Mix_GetError();
    if (owns_sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    owns_sdl_audio_ = false;
    return;
  }
  device_open_ = true;
  Uint16 format = 0;
  Mix_QuerySpec(&rate_, &format, &device_channels_);
  // fill() writes 16-bit samples with a stride of one or two, so any other format ends the setup
  // here.
  if (format != AUDIO_S16SYS || device_channels_ < 1 || device_channels_ > 2) {
    error_ = "the sound device gave an unexpected format";
    Mix_CloseAudio();
    device_open_ = false;
    if (owns_sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    owns_sdl_audio_ = false;
    return;
  }
  Mix_AllocateChannels(kChannels);
  // Every voice plays this silence on its channel; its effect hook writes the real sound.
  silence_.assign(4096, 0);
  // The chunk points into silence_ without copying it, so that vector must keep its buffer until
  // the chunk is freed.
  carrier_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
  // The mixer gets the address of a hooks_ entry as user data, so the entries must not move while
  // channels play.
  for (int i = 0; i < kChannels; ++i) hooks_[i] = {this, i};
  open_ = carrier_ != nullptr;
  if (!open_) error_ = std::string("cannot make the mixer's carrier sound: ") + Mix_GetError();
}

MixerAudio::~MixerAudio() {
  if (closing_) {
    // Not joinable when no thread could be started and the device was closed in place.
    if (closer_.joinable()) closer_.join();
  } else {
    if (carrier_) {
      Mix_HaltChannel(-1);
      Mix_FreeChunk(carrier_);
    }
    if (device_open_) Mix_CloseAudio();
  }
  // Comes last because Mix_CloseAudio, on either path, still needs the subsystem.
  if (owns_sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::begin_close() {
  if (closing_ || !device_open_) return;
  closing_ = true;
  // Silence first, on this thread, so the device plays nothing more of the game while it
  // drains; from here on the mixer is touched only by the closing thread.
  Mix_HaltChannel(-1);
  if (carrier_) Mix_FreeChunk(carrier_);
  carrier_ = nullptr;
  {
    std::lock_guard lock(mutex_);
    for (Channel& c : channels_) c = Channel{};
  }
  in_use_.fill(false);
  try {
    closer_ = std::thread([] { Mix_CloseAudio(); });
  } catch (const std::system_error&) {
    Mix_CloseAudio();  // no thread to spare: close here, as before
  }
}

uint64_t MixerAudio::frames_mixed() const {
  std::lock_guard lock(mutex_);
  return frames_mixed_;
}

void MixerAudio::effect(int, void* stream, int length, void* user) {
  auto* hook = static_cast<Hook*>(user);
  MixerAudio& self = *hook->self;
  // The length is in bytes, two per sample: 4096 bytes in stereo are 1024 frames.
  int frames = length / (2 * self.device_channels_);
  self.fill(hook->index, static_cast<int16_t*>(stream), frames);
}

void MixerAudio::fill(int index, int16_t* out, int frames) {
  std::lock_guard lock(mutex_);
  Channel& c = channels_[index];
  // Counted per channel and also for silent ones: two channels filling 1024 frames add 2048.
  frames_mixed_ += static_cast<uint64_t>(frames);
  const int stride = device_channels_;
  if (!c.active || c.paused || c.finished || !c.clip || c.clip->sample_count() == 0) {
    std::fill(out, out + frames * stride, int16_t(0));
    return;
  }
  const auto& samples = c.clip->samples();
  const double count = static_cast<double>(samples.size());
  for (int f = 0; f < frames; ++f) {
    if (c.finished) {
      for (int k = 0; k < stride; ++k) out[f * stride + k] = 0;
      continue;
    }
    // Linear interpolation: position 10.25 gives 0.75 of sample 10 plus 0.25 of sample 11.
    size_t i = static_cast<size_t>(c.position);
    double frac = c.position - static_cast<double>(i);
    // After the last sample a loop blends towards the first one, while a one-shot repeats its
    // last.
    size_t j = i + 1 < samples.size() ? i + 1 : (c.loop ? 0 : i);
    float s = static_cast<float>(samples[i] * (1 - frac) + samples[j] * frac);
    if (stride == 2) {
      out[f * 2] = static_cast<int16_t>(std::clamp(s * c.gain_left, -32768.f, 32767.f));
      out[f * 2 + 1] = static_cast<int16_t>(std::clamp(s * c.gain_right, -32768.f, 32767.f));
    } else {
      out[f] = static_cast<int16_t>(std::clamp(s * 0.5f * (c.gain_left + c.gain_right), -32768.f, 32767.f));
    }
    c.position += c.step;
    if (c.position >= count) {
      // The remainder keeps the overshoot, so loops stay in time: 1000.5 in a clip of 1000 samples
      // becomes 0.5.
      if (c.loop) c.position = std::fmod(c.position, count);
      else c.finished = true;
    }
  }
}

bool MixerAudio::backend_start(Voice& voice, double start_position) {
  if (!open_ || closing_ || !voice.clip) return false;
  int index = -1;
  for (int i = 0; i < kChannels; ++i)
    if (!in_use_[i]) {
      index = i;
      break;
    }
  if (index < 0) {
    log_warning("audio: all mixer channels are busy; a sound is skipped");
    return false;
  }
  {
    // The channel state is complete before playback starts, since the hook may run as soon as it
    // is registered.
    std::lock_guard lock(mutex_);
    Channel& c = channels_[index];
    c = Channel{};
    c.clip = voice.clip;
    c.position = start_position;
    // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz device steps by 0.5.
    c.step = static_cast<double>(voice.clip->sample_rate()) / rate_;
    c.active = true;
    c.paused = true;  // until the first update gives it its volume
  }
  Mix_Volume(index, MIX_MAX_VOLUME);
  // The carrier loops forever (-1), so the hook keeps being called until the channel is halted.
  // Until the hook is attached, the channel plays plain silence.
  if (Mix_PlayChannel(index, carrier_, -1) < 0 || !Mix_RegisterEffect(index, &MixerAudio::effect, nullptr, &hooks_[index])) {
    Mix_HaltChannel(index);
    std::lock_guard lock(mutex_);
    channels_[index] = Channel{};
    return false;
  }
  in_use_[index] = true;
  voice.channel = index;
  voice.position = start_position;
  return true;
}

void MixerAudio::backend_stop(Voice& voice) {
  if (voice.channel < 0) return;
  int index = voice.channel;
  voice.channel = -1;
  // Halting also removes the channel's effect hook (a closing device halted them all).
  if (!closing_) Mix_HaltChannel(index);
  {
    // Taken only after the halt has returned. The audio callback holds the mixer's own lock when
    // fill() waits for mutex_, so halting with mutex_ held could deadlock.
    std::lock_guard lock(mutex_);
    channels_[index] = Channel{};
  }
  in_use_[index] = false;
}

void MixerAudio::backend_update(Voice& voice, const VoiceMix& mix, float) {
  if (voice.channel < 0) {
    voice.finished = true;
    return;
  }
  std::lock_guard lock(mutex_);
  Channel& c = channels_[voice.channel];
  c.gain_left = mix.gain_left;
  c.gain_right = mix.gain_right;
  c.step = mix.step * mix.pitch;
  c.loop = mix.loop;
  c.paused = mix.paused;
  voice.position = c.position;
  voice.finished = c.finished;
}

}  // namespace offroad
