// The first scene: consent, the 21 s splash, the start-up objects and the developer skip.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include <chrono>
#include <thread>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace offroad::test {
namespace {

class FirstScene : public MenuTest {
 protected:
  // The settings are handed on to the app's overrides, which is how SkippedSplash below turns the
  // splash off without a fixture of its own.
  explicit FirstScene(std::vector<std::string> settings = {}) : MenuTest(std::move(settings)) {}
  std::string splash_sprite() { return at("Canvas/SplashImage")->get_component<Image>()->sprite; }
  int count_named(const std::string& name) {
    int n = 0;
    engine().visit_objects([&](GameObject& o) {
      n += o.name() == name;
      return true;
    });
    return n;
  }
  // Plays the splash from its start and checks the company image, the title image and the
  // menu at their times.
  void expect_splash_timeline() {
    // The waits add up from the moment of the call: 10.9 s company image, 11.1 s title image, 20.9
    // s still the splash, 21.1 s the menu. Each change is thus pinned to within 0.1 s of 11 s and
    // 21 s. Call it right when the sequence starts, as frames run earlier eat into that margin.
    EXPECT_TRUE(active("Canvas/SplashImage"));
    EXPECT_EQ(splash_sprite(), "splash_company");
    STEP(play->wait(10.9));
    EXPECT_EQ(splash_sprite(), "splash_company");
    STEP(play->wait(0.2));
    EXPECT_EQ(splash_sprite(), "splash_title");
    STEP(play->wait(9.8));
    EXPECT_EQ(scene(), "Splash");
    STEP(play->wait(0.2));
    EXPECT_EQ(scene(), "MainMenu");
  }
};

TEST_F(FirstScene, AFirstLaunchAsksForConsentThenPlaysTheSplashInto21Seconds) {
  STEP(play->load_scene("Splash"));
  STEP(play->frames(1));
  EXPECT_TRUE(active("Canvas/ConsentPanel"));
  EXPECT_FALSE(active("Canvas/SplashImage"));
  // Longer than the whole 21 s sequence, so a splash that ran on behind the panel would already
  // have reached the menu.
  STEP(play->wait(30));  // without consent nothing moves on
  EXPECT_EQ(scene(), "Splash");
  EXPECT_TRUE(log.contains("GG >> accept Privacy Policy for data collection"));

  EXPECT_FALSE(log.contains("Ads SDK:"));  // the ad manager waits for the consent
  STEP(play->click("Canvas/ConsentPanel/Card/Agree"));
  EXPECT_EQ(prefs().get_int(keys::GDPRConsentAd), 1);
  EXPECT_TRUE(log.contains("Ads SDK: initialising"));
  EXPECT_FALSE(active("Canvas/ConsentPanel"));
  // The 21 s count from the tap on Agree; the 30 s spent waiting for it do not shorten them.
  expect_splash_timeline();
}

TEST_F(FirstScene, ASecondLaunchSkipsTheConsentAndPlaysTheSameSequence) {
  // Stored before the scene loads, so the consent panel stays hidden from the start.
  prefs().set_int(keys::GDPRConsentAd, 1);
  STEP(play->load_scene("Splash"));
  EXPECT_FALSE(active("Canvas/ConsentPanel"));
  expect_splash_timeline();
}

TEST_F(FirstScene, TheSplashFadesItsImagesInAndOut) {
  prefs().set_int(keys::GDPRConsentAd, 1);
  STEP(play->load_scene("Splash"));
  auto alpha = [&] { return at("Canvas/SplashImage")->get_component<CanvasGroup>()->alpha; };
  STEP(play->frames(1));
  EXPECT_LT(alpha(), 0.1f);
  STEP(play->wait(5));
  EXPECT_FLOAT_EQ(alpha(), 1.f);
  // About 10.5 s in, shortly before the sprite changes at 11 s. The first image has faded out
  // completely by then, so the swap is not seen.
  STEP(play->wait(5.5));  // between the two images
  EXPECT_FLOAT_EQ(alpha(), 0.f);
  STEP(play->wait(3));
  EXPECT_FLOAT_EQ(alpha(), 1.f);
}

TEST_F(FirstScene, ReturningToTheFirstSceneOpensTheMenuAtOnceAndKeepsOneOfEachLongLivedObject) {
  prefs().set_int(keys::GDPRConsentAd, 1);
  STEP(play->load_scene("Splash"));
  // One second more than the splash takes.
  STEP(play->wait_for_scene("MainMenu", 22));
  for (const char* name : {"AdsManager", "Analytics", "MyLog"}) EXPECT_EQ(count_named(name), 1) << name;
  STEP(play->load_scene("Splash"));
  // A single frame is enough this time, where the first visit took 21 s. Loading the first scene
  // again must also leave one of each named object, not a second set.
  STEP(play->frames(1));
  EXPECT_EQ(scene(), "MainMenu");
  for (const char* name : {"AdsManager", "Analytics", "MyLog"}) EXPECT_EQ(count_named(name), 1) << name;
}

TEST_F(FirstScene, TheTransitionBarIsHalfFullAtFiveSecondsAndOpensTheMenuAtTen) {
  STEP(play->load_scene("Loading"));
  auto bar = [&] { return at("Canvas/BarFrame/Bar")->get_component<Image>()->fill_amount(); };
  STEP(play->wait(5));
  // Half full at 5 s fits a bar that fills evenly over 10 s; the tolerance of 0.02 equals 0.2 s of
  // that.
  EXPECT_NEAR(bar(), 0.5f, 0.02f);
  STEP(play->wait(4.9));
  EXPECT_EQ(scene(), "Loading");
  STEP(play->wait(0.2));
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(FirstScene, AppAnalyticsStartsFourSecondsAfterConsent) {
  STEP(play->load_scene("Splash"));
  STEP(play->click("Canvas/ConsentPanel/Card/Agree"));
  STEP(play->wait(3.9));
  EXPECT_FALSE(log.contains("Enabling data collection."));
  // The dependency check answers from its own thread after a moment of real time.
  for (int i = 0; i < 200 && !log.contains("Enabling data collection."); ++i) {
    // Both clocks have to move. Game time must get from 3.9 s past 4 s, about six frames, while
    // the sleep gives the other thread real time to answer. The 200 passes limit the sleeping to
    // about one second.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    STEP(play->frames(1));
  }
  // The loop also ends when its passes run out, so this check decides whether the start really
  // happened.
  EXPECT_TRUE(AnalyticsBootstrap::analyticsInitialized);
}

class SkippedSplash : public FirstScene {
 protected:
  SkippedSplash() : FirstScene({"splash.skip=true"}) {}
};

TEST_F(SkippedSplash, OpensTheMenuOnceConsentIsKnown) {
  STEP(play->load_scene("Splash"));
  // Skipping the splash does not skip the consent: without an answer the scene stays, and one
  // frame after Agree the menu is open.
  STEP(play->frames(2));
  EXPECT_EQ(scene(), "Splash");  // consent is still asked
  STEP(play->click("Canvas/ConsentPanel/Card/Agree"));
  STEP(play->frames(1));
  EXPECT_EQ(scene(), "MainMenu");
}

}  // namespace
}  // namespace offroad::test
