#pragma once
// A sound: mono 16-bit samples at their own rate. The game's clips are made by code the
// first time their name is asked for (clip_synth.h); a WAV file under assets/audio with the
// same name takes their place; such a file is decoded the first time its samples, rate or
// length are asked for (a scene names every music track, but plays one).
//
//   auto click = AudioClip::find("button_click");
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/field_traits.h"

namespace offroad {

class AudioClip {
 public:
  AudioClip(std::string name, int sample_rate, std::vector<int16_t> samples)
      : name_(std::move(name)), sample_rate_(sample_rate > 0 ? sample_rate : 44100), samples_(std::move(samples)) {}

  // By name: assets/audio/<name>.wav, else a generated clip. Shared while held; null for
  // an unknown name.
  static std::shared_ptr<const AudioClip> find(std::string_view name);
  // A WAV file, mixed down to mono 16-bit; null with `error` set when it cannot be read.
  static std::shared_ptr<AudioClip> load_wav(const std::filesystem::path& file, std::string* error = nullptr);
  // A WAV file read on first use. A file that turns out unreadable logs why and plays the
  // generated clip of the same name, or silence.
  static std::shared_ptr<AudioClip> deferred_wav(std::string name, std::filesystem::path file);

  const std::string& name() const { return name_; }
  int sample_rate() const { return decoded().sample_rate_; }
  const std::vector<int16_t>& samples() const { return decoded().samples_; }
  size_t sample_count() const { return samples().size(); }
  float length() const { return static_cast<float>(sample_count()) / static_cast<float>(sample_rate()); }
  // Whether the samples are in memory yet (a deferred file before its first use is not).
  bool is_decoded() const { return decoded_.load(std::memory_order_acquire); }

 private:
  struct Deferred {
    std::filesystem::path file;
    std::once_flag once;
  };
  const AudioClip& decoded() const;

  std::string name_;
  mutable int sample_rate_;
  mutable std::vector<int16_t> samples_;
  mutable std::unique_ptr<Deferred> deferred_;  // set only for a file not decoded at creation
  mutable std::atomic<bool> decoded_{true};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Scene files name a clip ("engine_loop") or write null.
template <>
struct FieldTraits<AudioClipPtr> {
  static void read(AudioClipPtr& v, const nlohmann::json& j, const FieldReader&);
  static nlohmann::json write(const AudioClipPtr& v);
  static void remap(AudioClipPtr&, const ReferenceMap&) {}
};

}  // namespace offroad
