/*
 * Puts each synthesized clip through limits on length and loudness, then measures the seam of the
 * looping ones. The second test looks clips up by name and reads them as scene fields, where an
 * unknown name is an error instead of a null result. Both go through AudioClip::find.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace offroad {
namespace {

// Divides by the count asked for, even if the range runs past the end, so a range cut short reads
// quieter. The lower bound of 1 keeps a zero count from dividing by zero.
float rms(const std::vector<int16_t>& s, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count && i < s.size(); ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(count, 1)));
}

TEST(ClipSynth, EveryGameSoundIsMadeAudibleAndLoopsJoinSmoothly) {
  for (std::string_view name : synthesized_clip_names()) {
    SCOPED_TRACE(std::string(name));
    AudioClipPtr clip = AudioClip::find(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.05f);
    const bool music = name.find("_music") != std::string_view::npos;
    EXPECT_LT(clip->length(), music ? 60.f : 25.f);  // music: the loops of tools/musicgen, 30 s or more
    if (music) {
      EXPECT_GE(clip->length(), 30.f);
    }
    EXPECT_GT(rms(clip->samples(), 0, clip->sample_count()), 1000.f) << "too quiet";
  }
  // Looping sounds: the last sample leads into the first without a click.
  for (const char* name : {"engine_loop", "tyre_skid", "drive_music", "drive_music_2", "drive_music_3", "menu_music",
                           "menu_music_2", "menu_music_3"}) {
    SCOPED_TRACE(name);
    AudioClipPtr clip = AudioClip::find(name);
    const auto& s = clip->samples();
    float jump = std::abs(float(s.back()) - float(s.front()));
    float typical_step = 0;
    for (size_t i = 1; i < s.size(); ++i) typical_step += std::abs(float(s[i]) - float(s[i - 1]));
    typical_step /= s.size();
    // The seam is judged against the clip's own mean step, since a loud or bright loop moves far
    // between samples anyway. A mean step of 100 allows a jump below 1800; the 600 leaves room for
    // quiet clips.
    EXPECT_LT(jump, typical_step * 12 + 600);
  }
}

TEST(ClipSynth, NamesAreSharedAndUnknownNamesAreRefusedInSceneFields) {
  AudioClipPtr a = AudioClip::find("coin"), b = AudioClip::find("coin");
  EXPECT_EQ(a, b);
  EXPECT_EQ(AudioClip::find("no_such_sound"), nullptr);
  struct NoRefs : FieldReader {
    GameObject* resolve_object(std::string_view) const override { return nullptr; }
  } reader;
  AudioClipPtr field;
  FieldTraits<AudioClipPtr>::read(field, "celebration", reader);
  EXPECT_EQ(field->name(), "celebration");
  // A misspelt name throws, where find would only return null.
  EXPECT_THROW(FieldTraits<AudioClipPtr>::read(field, "celebrashun", reader), FieldError);
  EXPECT_THROW(FieldTraits<AudioClipPtr>::read(field, 5, reader), FieldError);
  FieldTraits<AudioClipPtr>::read(field, nullptr, reader);
  EXPECT_EQ(field, nullptr);
}

}  // namespace
}  // namespace offroad
