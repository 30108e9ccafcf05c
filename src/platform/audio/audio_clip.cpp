/*
 * Finds sounds by name and holds them as mono 16-bit samples. A lookup tries the cache of live
 * clips, then a WAV file in the shipped audio folder, then the generator. A clip from a file
 * starts empty and reads its samples on the first call to decoded(), so finding a sound costs no
 * decoding. The field traits at the end store a clip as its name and use the same lookup to load
 * it.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include <SDL2/SDL.h>

#include "platform/audio/clip_synth.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace offroad {

namespace {

// Weak pointers let a clip go once its last user releases it; a later lookup builds it afresh.
struct NamedClips {
  std::mutex mutex;
  std::unordered_map<std::string, std::weak_ptr<const AudioClip>> by_name;
};
NamedClips& named_clips() {
  static NamedClips cache;
  return cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::load_wav(const std::filesystem::path& file, std::string* error) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &length)) {
    if (error) *error = std::string("cannot read ") + file.string() + ": " + SDL_GetError();
    return nullptr;
  }
  // To mono 16-bit at the file's own rate.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq) < 0) {
    SDL_FreeWAV(buffer);
    if (error) *error = std::string("unsupported sound format in ") + file.string();
    return nullptr;
  }
  // SDL converts in place and may need more room than the input on the way, hence the len_mult
  // factor.
  std::vector<Uint8> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
  std::copy(buffer, buffer + length, work.begin());
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    if (error) *error = std::string("cannot convert ") + file.string();
    return nullptr;
  }
  // len_cvt is filled in by the conversion, so without one the file's length counts. 4000 bytes of
  // 16-bit stereo become 2000 bytes, or 1000 samples.
  size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  std::vector<int16_t> samples(bytes / 2);
  std::copy_n(reinterpret_cast<const int16_t*>(work.data()), samples.size(), samples.begin());
  return std::make_shared<AudioClip>(file.stem().string(), spec.freq, std::move(samples));
}

// The rate and empty samples are placeholders until decoded() replaces them. The name is kept as
// given, while load_wav would cut "ui/click" to "click".
std::shared_ptr<AudioClip> AudioClip::deferred_wav(std::string name, std::filesystem::path file) {
  auto clip = std::make_shared<AudioClip>(std::move(name), 44100, std::vector<int16_t>{});
  clip->deferred_ = std::make_unique<Deferred>();
  clip->deferred_->file = std::move(file);
  clip->decoded_.store(false);
  return clip;
}

const AudioClip& AudioClip::decoded() const {
  if (!deferred_) return *this;
  // The audio thread may ask at the same time as the game: one of them decodes.
  std::call_once(deferred_->once, [this] {
    std::string error;
    std::shared_ptr<const AudioClip> source = load_wav(deferred_->file, &error);
    if (!source) {
      log_error("sound " + name_ + ": " + error);
      source = synthesize_clip(name_);
    }
    if (source) {
      sample_rate_ = source->sample_rate_;
      samples_ = source->samples_;
    }
    // Set last, with release order, so a thread that sees it with an acquire load also sees the
    // samples. It is set even if both sources failed: the clip then stays empty and is not tried
    // again.
    decoded_.store(true, std::memory_order_release);
  });
  return *this;
}

std::shared_ptr<const AudioClip> AudioClip::find(std::string_view name) {
  if (name.empty()) return nullptr;
  NamedClips& cache = named_clips();
  std::string key(name);
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.by_name.find(key); it != cache.by_name.end())
      if (auto c = it->second.lock()) return c;
  }
  std::shared_ptr<const AudioClip> clip;
  // A name containing ".." skips the file lookup and can only match a generated sound.
  if (key.find("..") == std::string::npos) {
    std::filesystem::path file = default_shipped_data_dir() / "audio" / (key + ".wav");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) clip = deferred_wav(key, file);
  }
  if (!clip) clip = synthesize_clip(key);
  if (!clip) return nullptr;
  std::lock_guard lock(cache.mutex);
  // The lock was not held while the clip was made, so another thread may have added the same name;
  // its clip wins and both callers share it.
  if (auto existing = cache.by_name[key].lock()) return existing;
  cache.by_name[key] = clip;
  return clip;
}

void FieldTraits<AudioClipPtr>::read(AudioClipPtr& v, const nlohmann::json& j, const FieldReader&) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) detail::field_type_error("a sound name", j);
  auto clip = AudioClip::find(j.get<std::string>());
  // An empty string ends up here too, since find() returns null for it; only a JSON null clears
  // the field. On failure v keeps its old clip.
  if (!clip) throw FieldError("no sound named \"" + j.get<std::string>() + "\" (not in assets/audio, not generated)");
  v = std::move(clip);
}

nlohmann::json FieldTraits<AudioClipPtr>::write(const AudioClipPtr& v) {
  if (!v) return nullptr;
  return v->name();
}

}  // namespace offroad
