// Sound files read on first use: shipped music waits until it plays, a broken file plays
// the generated sound of its name (or nothing), and two threads asking at once agree.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace offroad::test {
namespace {

// A 16-bit PCM stereo WAV of `frames` frames, left = i, right = i + 100.
std::filesystem::path write_stereo_wav(const std::string& name, int frames, int rate) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / name;
  std::ofstream out(file, std::ios::binary);
  // WAV numbers are little-endian and these helpers write the host's own byte order, so they rely
  // on a little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // A frame is two channels of 2 bytes: 400 frames give 1600 data bytes.
  const uint32_t data_bytes = static_cast<uint32_t>(frames) * 4;
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the data
  // header make 36, so 400 frames write 1636.
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 4);
  u16(4);
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  for (int i = 0; i < frames; ++i) {
    u16(static_cast<uint16_t>(i));
    u16(static_cast<uint16_t>(i + 100));
  }
  return file;
}

TEST(DeferredClip, DecodesOnFirstAskMixedToMono) {
  auto clip = AudioClip::deferred_wav("tone", write_stereo_wav("offroad_deferred_tone.wav", 400, 22050));
  // Has to come before the rate is read, because by then the clip must be decoded.
  EXPECT_FALSE(clip->is_decoded());
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_EQ(clip->sample_rate(), 22050);
  EXPECT_TRUE(clip->is_decoded());
  ASSERT_EQ(clip->sample_count(), 400u);
  EXPECT_NEAR(clip->samples()[10], 60, 1);  // (10 + 110) / 2
  EXPECT_NEAR(clip->length(), 400.f / 22050.f, 1e-6f);
}

TEST(DeferredClip, ShippedMusicWaitsUntilItIsPlayed) {
  AudioClipPtr music = AudioClip::find("menu_music");
  ASSERT_TRUE(music);
  // Holds only while nothing earlier in the same process has made this clip decode, for instance
  // by asking its length as the next line does.
  EXPECT_FALSE(music->is_decoded());
  EXPECT_GE(music->length(), 30.f);
  EXPECT_TRUE(music->is_decoded());
}

TEST(DeferredClip, ABrokenFilePlaysTheGeneratedSoundOrSilence) {
  std::filesystem::path junk = std::filesystem::temp_directory_path() / "offroad_deferred_junk.wav";
  std::ofstream(junk) << "not a sound";
  auto coin = AudioClip::deferred_wav("coin", junk);
  EXPECT_GT(coin->sample_count(), 0u);  // the generated coin sound
  // Compares the sample values, so the fallback must be the same sound that find gives for the
  // name.
  EXPECT_EQ(coin->samples(), AudioClip::find("coin")->samples());
  auto unknown = AudioClip::deferred_wav("no_such_sound", junk);
  EXPECT_EQ(unknown->sample_count(), 0u);
  EXPECT_FLOAT_EQ(unknown->length(), 0.f);
}

TEST(DeferredClip, TwoThreadsAskingAtOnceSeeOneDecode) {
  auto clip = AudioClip::deferred_wav("race", write_stereo_wav("offroad_deferred_race.wav", 20000, 44100));
  size_t a = 0, b = 0;
  // Each thread writes its own variable, and a is read only after join, so the test itself adds no
  // data race to the one it provokes on the clip.
  std::thread other([&] { a = clip->samples().size(); });
  b = clip->sample_count();
  other.join();
  EXPECT_EQ(a, 20000u);
  EXPECT_EQ(b, 20000u);
}

}  // namespace
}  // namespace offroad::test
