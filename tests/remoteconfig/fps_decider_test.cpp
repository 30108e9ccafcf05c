// The frame-rate decision: bands of the configuration's thresholds, the plan codes they
// apply, the first-run report and the stored first measurement.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analytics_sdk/analytics_event_store.h"
#include "platform/analytics_sdk/app_analytics_service.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs_store.h"
#include "remoteconfig/remoteconfig.h"

namespace offroad {
namespace {

// Copy of the four static switches, so that a test can compare them with one EXPECT_EQ; the
// defaulted operator== compares member by member. The last member runs against the others: true
// there means promotions are off, while true in the first three means that format is on.
struct Switches {
  bool banner, native, full_screen, promotions_off;
  bool operator==(const Switches&) const = default;
};
Switches switches() {
  return {PromoAdIds::Check_Banner, PromoAdIds::Check_Native, PromoAdIds::Check_FullScreen, PromoAdIds::Ads_Purchase};
}

// Replaces list `order` of the ad-order table, as the configuration reader does.
void set_list(int order, const std::vector<std::string>& items) {
  // Both lists live in one static container and are told apart only by AdOrder, so just the
  // entries with this number are erased. Without the erase a second call would leave the old items
  // beside the new ones at the same positions.
  auto& list = PromoAdIds::adorderhandler.instance.ad_list;
  std::erase_if(list, [order](const AdOrderData& d) { return d.AdOrder == order; });
  for (int k = 0; k < static_cast<int>(items.size()); ++k) PromoAdIds::adorderhandler.add_data(order, items[k], k);
}

// Analytics, preferences and the engine for one test. The store is declared before the engine
// because the analytics service, which the engine owns, is built on a reference to it; members are
// destroyed in reverse order, so the service goes first.
class FpsDeciderTest : public testing::Test {
 protected:
  LogCapture capture;
  AnalyticsEventStore store{EventStoreSettings{}};
  Engine engine;
  PrefsStore* prefs = nullptr;
  AppAnalyticsService* app = nullptr;

  // PromoAdIds is static and outlives a test, so it is reset before the lists are filled. List 0
  // holds the plan codes and list 1 the thresholds; a band's index picks the item at the same
  // position in both.
  FpsDeciderTest() {
    capture.set_forward(false);
    PromoAdIds::reset();
    set_list(0, {"all", "all", "all", "fs", "no"});
    set_list(1, {"6", "16", "22", "26", "30"});
    prefs = &engine.services().add(std::make_unique<PrefsStore>());
    app = &engine.services().add(std::make_unique<AppAnalyticsService>(store));
    app->set_analytics_collection_enabled(true);
    PromoAdIds::Check_Analytics = true;
  }
  ~FpsDeciderTest() override { PromoAdIds::reset(); }

  void add_controller() {
    engine.create_object("MainAdsManager").add_component<MainAdsManagerController>();
    engine.tick(0);  // its start makes it the live controller
  }
  GM_FPS_Decider* add_decider() { return engine.create_object("FPSDecider").add_component<GM_FPS_Decider>(); }
  // Runs the game at a steady `fps` for `seconds` of real time.
  void run_at(int fps, double seconds = 11) {
    // The step is 1/fps, so the frame count sets the measured rate: 11 seconds at 20 fps are 220
    // ticks of 0.05 s.
    for (int i = 0; i < static_cast<int>(seconds * fps); ++i) engine.tick(1.0 / fps);
  }
  // Compares whole lines, so a longer line that merely contains the text does not count.
  bool logged(const std::string& line) const {
    for (const auto& l : capture.lines())
      if (l == line) return true;
    return false;
  }
};

// Bands follow from the thresholds 6, 16, 22, 26, 30: a rate belongs to the last threshold it
// reaches. 20 reaches 16 but not 22, which is band 1; 28 reaches 26 but not 30, which is band 3; 5
// reaches none. The store and the log are not cleared between cases, which works because no two
// cases share an event name or a rate.
TEST_F(FpsDeciderTest, FirstRunStoresTheAverageReportsItsBandAndAppliesThePlan) {
  struct Case {
    int fps;
    const char* event;
    Switches after;
  };
  const Case cases[] = {
      {20, "APPQUIT_SM", {false, false, false, false}},  // plan item 1 "all"
      {31, "APPQUIT_VHH", {true, true, true, false}},    // plan item 4 "no"
      {5, "APPQUIT_Quit", {true, true, true, false}},    // below every threshold: nothing applied
      {10, "APPQUIT_VSM", {false, false, false, false}},
      {24, "APPQUIT_MM", {false, false, false, false}},
      {28, "APPQUIT_HH", {false, false, true, false}},   // plan item 3 "fs"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    PromoAdIds::reset();
    PromoAdIds::Check_Analytics = true;
    set_list(0, {"all", "all", "all", "fs", "no"});
    set_list(1, {"6", "16", "22", "26", "30"});
    PromoAdIds::Check_Banner = PromoAdIds::Check_Native = true;
    // A value left by the previous case would count as the first measurement, and this case would
    // decide on that rate instead of its own.
    prefs->delete_key("GM_FPS_D");
    add_controller();
    // Plan "no" ends with the three formats on, so they start off here; otherwise the case would
    // pass even if nothing were applied.
    if (c.fps == 31) PromoAdIds::Check_Banner = PromoAdIds::Check_Native = PromoAdIds::Check_FullScreen = false;
    GM_FPS_Decider* decider = add_decider();
    run_at(c.fps);
    EXPECT_EQ(decider->average_val, c.fps);
    EXPECT_EQ(prefs->get_int("GM_FPS_D", 0), c.fps);
    EXPECT_TRUE(store.has_event("app", c.event));
    EXPECT_TRUE(logged(std::string("GG >> ") + c.event));
    EXPECT_TRUE(logged(fmt::format("GG >> Average FPS_val :{}", c.fps)));
    EXPECT_EQ(switches(), c.after);
    // The engine lives through the whole loop. Destroying both objects at once keeps this case's
    // decider from sampling the next case's frames.
    engine.destroy_immediate(&decider->game_object());
    engine.destroy_immediate(&MainAdsManagerController::instance.get()->game_object());
  }
}

// The measured 40 falls in band 4, whose plan "no" would leave the formats on. Finding them off
// shows that the stored 20, band 1, made the choice.
TEST_F(FpsDeciderTest, LaterRunsDecideOnTheStoredFirstMeasurement) {
  prefs->set_int("GM_FPS_D", 20);
  add_controller();
  add_decider();
  run_at(40);
  EXPECT_EQ(prefs->get_int("GM_FPS_D", 0), 20);           // written once, never replaced
  EXPECT_EQ(switches(), (Switches{false, false, false, false}));  // band of 20: "all"
  EXPECT_TRUE(store.events().empty());                    // the band is reported only once
}

// The stored 20 alone would apply "all" and switch the formats off. The new average of 5 is under
// the lowest threshold, 6, and that is enough to stop any plan from being applied.
TEST_F(FpsDeciderTest, ALaterRunBelowTheLowestThresholdAppliesNothing) {
  prefs->set_int("GM_FPS_D", 20);
  add_controller();
  GM_FPS_Decider* decider = add_decider();
  run_at(5);
  EXPECT_EQ(decider->average_val, 5);
  EXPECT_EQ(switches(), (Switches{true, true, true, false}));
}

TEST_F(FpsDeciderTest, ListsOfOddShape) {
  add_controller();
  MainAdsManagerController& controller = *MainAdsManagerController::instance.get();

  // A plan list of three items: the bands above have no code and switch promotions off,
  // which then blocks every later plan.
  set_list(0, {"fs", "fs", "fs"});
  // Index 4 is past the end of a three-item list: the plan name becomes "null" and Ads_Purchase is
  // set.
  controller.Check_AD_performance(4);
  EXPECT_EQ(controller.tempadorder_name, "null");
  EXPECT_TRUE(PromoAdIds::Ads_Purchase);
  // Item 0 is "fs", which would switch banner and native off. They stay on because Ads_Purchase is
  // already true.
  controller.Check_AD_performance(0);
  EXPECT_EQ(switches(), (Switches{true, true, true, true}));

  // A threshold that is not a number reads as 18: 19 is then "medium", not "low".
  set_list(1, {"6", "16", "x", "26", "30"});
  EXPECT_EQ(MainAdsManagerController::get_FPSValue(2), 18);
  EXPECT_TRUE(logged("ex-Input string was not in a correct format: \"x\" (frame-rate threshold 2)"));
  EXPECT_EQ(GM_FPS_Decider::band_of(19), 2);
  // A short threshold list: missing thresholds read as 18 too.
  set_list(1, {"6", "16"});
  EXPECT_EQ(MainAdsManagerController::get_FPSValue(4), 18);
  // Thresholds 2, 3 and 4 all read as 18 here, and 40 reaches each of them, so the highest index
  // wins.
  EXPECT_EQ(GM_FPS_Decider::band_of(40), 4);
  // Leading blanks and a sign are accepted, and a negative number is kept as it is. Empty text and
  // digits followed by a letter fall back to 18.
  set_list(1, {" 7", "+12", "", "-1", "2x"});
  EXPECT_EQ(MainAdsManagerController::get_FPSValue(0), 7);
  EXPECT_EQ(MainAdsManagerController::get_FPSValue(1), 12);
  EXPECT_EQ(MainAdsManagerController::get_FPSValue(2), 18);
  EXPECT_EQ(MainAdsManagerController::get_FPSValue(3), -1);
  EXPECT_EQ(MainAdsManagerController::get_FPSValue(4), 18);
}

// Codes are matched exactly: "ALL", " fs" and the empty string are unknown and end like "no", with
// the three formats on. "ads" is the one code here that sets Ads_Purchase.
TEST_F(FpsDeciderTest, EachPlanCodeLeavesItsFormatsOn) {
  add_controller();
  MainAdsManagerController& controller = *MainAdsManagerController::instance.get();
  struct Case {
    const char* code;
    Switches after;  // starting from all on
  };
  const Case cases[] = {
      {"all", {false, false, false, false}}, {"ads", {true, true, true, true}},  {"fs", {false, false, true, false}},
      {"nf", {false, true, true, false}},    {"ba", {true, false, false, false}}, {"bn", {true, true, false, false}},
      {"na", {false, true, false, false}},   {"bf", {true, false, true, false}},  {"no", {true, true, true, false}},
      {"ALL", {true, true, true, false}},    {" fs", {true, true, true, false}},  {"", {true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    PromoAdIds::Check_Banner = PromoAdIds::Check_Native = PromoAdIds::Check_FullScreen = true;
    // Must be cleared for each case, because the "ads" case sets it and a set flag blocks the
    // plans that follow.
    PromoAdIds::Ads_Purchase = false;
    set_list(0, {c.code});
    controller.Check_AD_performance(0);
    EXPECT_EQ(switches(), c.after);
  }
  // "no" turns formats back on after a stricter plan.
  set_list(0, {"all", "no"});
  controller.Check_AD_performance(0);
  controller.Check_AD_performance(1);
  EXPECT_EQ(switches(), (Switches{true, true, true, false}));
}

// 600 frames pass with the time scale at 0 and nothing is stored; the 0 read back is the default
// for an absent key. Once the scale is 1 again, the average is 20, undisturbed by the paused
// frames.
TEST_F(FpsDeciderTest, APausedGameHoldsTheSampling) {
  add_controller();
  GM_FPS_Decider* decider = add_decider();
  engine.time().time_scale = 0;
  run_at(20, 30);
  EXPECT_EQ(prefs->get_int("GM_FPS_D", 0), 0);
  engine.time().time_scale = 1;
  run_at(20);
  EXPECT_EQ(decider->average_val, 20);
  EXPECT_EQ(prefs->get_int("GM_FPS_D", 0), 20);
}

// Measuring and reporting do not depend on the controller, only applying the plan does: band 1 is
// reported, but its "all" switches nothing off.
TEST_F(FpsDeciderTest, WithoutAControllerNothingIsSwitched) {
  GM_FPS_Decider* decider = add_decider();
  run_at(20);
  EXPECT_EQ(decider->average_val, 20);
  EXPECT_EQ(switches(), (Switches{true, true, true, false}));
  EXPECT_TRUE(store.has_event("app", "APPQUIT_SM"));
}

// FPS_checking() decides from the stored value without any sampling. With an empty store it
// changes nothing; with 28 it takes band 3, "fs", and leaves only full-screen ads on.
TEST_F(FpsDeciderTest, StoredValueAppliedAtOnceOnRequest) {
  add_controller();
  GM_FPS_Decider* decider = add_decider();
  decider->FPS_checking();  // nothing stored yet
  EXPECT_EQ(switches(), (Switches{true, true, true, false}));
  prefs->set_int("GM_FPS_D", 28);
  decider->FPS_checking();
  EXPECT_EQ(switches(), (Switches{false, false, true, false}));
}

}  // namespace
}  // namespace offroad
