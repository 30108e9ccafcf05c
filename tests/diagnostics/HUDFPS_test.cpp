/*
 * Runs the frame rate label through engine frames of fixed length and reads the text it leaves,
 * then checks that on an object without a Text it logs one complaint and disables itself.
 */
#include <gtest/gtest.h>

#include "diagnostics/HUDFPS.h"
#include "platform/core/core.h"
#include "platform/ui/text.h"

namespace offroad {
namespace {

TEST(HUDFPS, ShowsTheAverageFrameRateEveryHalfSecond) {
  Engine engine;
  GameObject& o = engine.create_object("FPS");
  Text* text = o.add_component<Text>();
  o.add_component<HUDFPS>();
  engine.run_frames(25, 1.0 / 60.0);
  EXPECT_EQ(text->text, "");  // the first half second is not over
  engine.run_frames(20, 1.0 / 60.0);
  EXPECT_EQ(text->text, "60.00 FPS");
  // After 0.75 s at 60 the open interval still mixes rates; 45 more frames last 1.5 s, enough for
  // one purely at 30.
  engine.run_frames(45, 1.0 / 30.0);  // the last half second all at 30
  EXPECT_EQ(text->text, "30.00 FPS");
}

TEST(HUDFPS, WithoutATextItSaysSoOnceAndStaysOff) {
  Engine engine;
  LogCapture log;
  log.set_forward(false);
  GameObject& o = engine.create_object("FPS");
  HUDFPS* fps = o.add_component<HUDFPS>();
  engine.run_frames(60);
  EXPECT_FALSE(fps->enabled());
  int lines = 0;
  for (const auto& l : log.lines()) lines += l.find("needs a Text component") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace offroad
