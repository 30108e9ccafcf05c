#pragma once
// A sound: mono 16-bit samples at their own rate. The game's clips are made by code the
// first time their name is asked for (clip_synth.h); a WAV file under assets/audio with the
// same name takes their place.
//
//   auto click = AudioClip::find("button_click");
#include <cstdint>
#include <filesystem>
#include <memory>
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

  const std::string& name() const { return name_; }
  int sample_rate() const { return sample_rate_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  size_t sample_count() const { return samples_.size(); }
  float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sample_rate_); }

 private:
  std::string name_;
  int sample_rate_;
  std::vector<int16_t> samples_;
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
