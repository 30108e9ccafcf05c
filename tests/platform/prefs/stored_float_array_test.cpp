/*
 * Checks that colours and vectors pass through the preference store as Base64 text over one type
 * byte and raw floats, and come back unchanged. A setter packs the floats into a string under the
 * key; the getter decodes that string and gives zeros when it is missing or unusable. The captured
 * log lets a test tell a quiet fallback from a reported one.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/crypto/base64.h"
#include "platform/prefs/stored_float_array.h"
#include "temp_dir.h"

namespace offroad {
namespace {

class StoredFloatArray : public ::testing::Test {
 protected:
  StoredFloatArray() { log.set_forward(false); }
  // Members are built in this order and destroyed in reverse, so the capture exists for the whole
  // life of the store.
  LogCapture log;
  PrefsStore prefs;
};

TEST_F(StoredFloatArray, AColourIsOneTypeByteAndFourLittleEndianFloats) {
  set_color(prefs, "CarColor", Color{1.f, 0.5f, 0.25f, 1.f});
  const std::string stored = prefs.get_string("CarColor");
  // 1 + 4 * 4 = 17 bytes: five groups of three and one of two, so 6 * 4 = 24 characters, the last
  // one padding.
  EXPECT_EQ(stored.size(), 24u);
  const auto block = base64_decode(stored);
  // Stops here if decoding failed, as the optional is dereferenced below.
  ASSERT_TRUE(block.has_value());
  const std::vector<std::uint8_t> expected = {
      0x00,                    // float array
      0x00, 0x00, 0x80, 0x3f,  // 1.0
      0x00, 0x00, 0x00, 0x3f,  // 0.5
      0x00, 0x00, 0x80, 0x3e,  // 0.25
      0x00, 0x00, 0x80, 0x3f,  // 1.0
  };
  EXPECT_EQ(*block, expected);
  EXPECT_EQ(stored, "AAAAgD8AAAA/AACAPgAAgD8=");
  EXPECT_EQ(get_color(prefs, "CarColor"), (Color{1.f, 0.5f, 0.25f, 1.f}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoredFloatArray, ColoursAndKnobPositionsSurviveReopening) {
  test::prefs::TempDir dir;
  {
    // The scope ends this store before the next one opens the same folder, so the values can only
    // come from disk.
    PrefsStore disk(dir.path());
    set_color(disk, "DecalColor", Color{0.1f, 0.2f, 0.3f, 0.4f});
    set_vector3(disk, "satvalKnob", Vec3{12.5f, -3.f, 0.f});
  }
  PrefsStore disk(dir.path());
  // 0.1f has no exact binary form; exact equality holds because the same 32 bits come back, with
  // no rounding through decimal text.
  EXPECT_EQ(get_color(disk, "DecalColor"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(get_vector3(disk, "satvalKnob"), (Vec3{12.5f, -3.f, 0.f}));
  // One type byte and three floats: 1 + 3 * 4 = 13.
  EXPECT_EQ(base64_decode(disk.get_string("satvalKnob"))->size(), 13u);
}

// A missing key is not damage: it stays quiet, while a stored empty string is reported as corrupt
// in the next test.
TEST_F(StoredFloatArray, MissingKeysGiveNoFloatsAndNoMessage) {
  EXPECT_TRUE(get_float_array(prefs, "CarColor").empty());
  EXPECT_EQ(get_color(prefs, "CarColor"), (Color{0, 0, 0, 0}));
  EXPECT_EQ(get_vector3(prefs, "satvalKnob"), (Vec3{0, 0, 0}));
  EXPECT_TRUE(log.lines().empty());
}

// What a damaged or foreign value reads as, and the one console line it gives.
TEST_F(StoredFloatArray, UnreadableValuesReadAsBlackWithAConsoleLine) {
  // A valid array of 1 + 2 * 4 = 9 bytes, only too short for a colour. The result is all zeros,
  // not the two floats with the rest filled in.
  const float two[] = {0.5f, 0.5f};
  // Each block breaks one rule. {0, 1, 2, 3} has the float type byte but 3 bytes after it; {1, 0,
  // 0, 0, 0} has a whole float's 4 bytes, so only its type byte is wrong.
  const struct {
    const char* what;
    std::string stored;
    std::string message;  // empty: none
  } cases[] = {
      {"length - 1 not a multiple of 4", base64_encode(std::vector<std::uint8_t>{0, 1, 2, 3}),
       "Corrupt preference file for CarColor"},
      {"empty block", "", "Corrupt preference file for CarColor"},
      {"not Base64", "not base64!", "Corrupt preference file for CarColor"},
      {"another array type", base64_encode(std::vector<std::uint8_t>{1, 0, 0, 0, 0}),
       "CarColor is not a Float array"},
      {"fewer than four floats", encode_float_array(two), ""},
  };
  for (const auto& c : cases) {
    // Each case must answer for its own lines only.
    log.clear();
    prefs.set_string("CarColor", c.stored);
    EXPECT_EQ(get_color(prefs, "CarColor"), (Color{0, 0, 0, 0})) << c.what;
    if (c.message.empty())
      EXPECT_TRUE(log.lines().empty()) << c.what;
    else
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.message}) << c.what;
  }
  // A key holding a number reads as an empty string: a corrupt block (and the store says
  // that the key holds another type).
  log.clear();
  prefs.set_float("hueKnobUI", 3.f);
  EXPECT_EQ(get_vector3(prefs, "hueKnobUI"), (Vec3{0, 0, 0}));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Preferences: \"hueKnobUI\" is stored as float but read as string; the default is used",
                             "Corrupt preference file for hueKnobUI"}));
}

}  // namespace
}  // namespace offroad
