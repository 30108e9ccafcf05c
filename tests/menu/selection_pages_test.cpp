// The environment locks and the level slider on the menu's own pages (the shipped templates),
// read against saved progress as a player would find it.
#include <gtest/gtest.h>

#include <memory>

#include <fmt/format.h>

#include "ads/scripted_mediation_handler.h"
#include "app/game_app.h"
#include "menu/ModeSelection.h"
#include "menu/SliderMenu.h"
#include "platform/core/core.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scrollbar.h"
#include "progress/progress.h"

namespace offroad::test {
namespace {

// Runs one page template on a bare Engine, without a GameApp. The engine is declared first and so
// destroyed last, after the loader that refers to it; it also owns the prefs store behind the
// plain pointer.
class SelectionPages : public ::testing::Test {
 protected:
  Engine engine;
  PrefsStore* prefs = nullptr;
  LogCapture log;
  std::unique_ptr<SceneFileLoader> loader;
  GameObject* page = nullptr;

  void SetUp() override {
    reset_static_flags();
    log.set_forward(false);
    prefs = &engine.services().add(std::make_unique<PrefsStore>());
    // Done before any template is built, because the loader creates components through the
    // registry.
    register_all_components(engine.registry());
    loader = std::make_unique<SceneFileLoader>(engine, default_shipped_data_dir());
  }
  void TearDown() override { reset_static_flags(); }

  // Loads a scene holding one of the menu's page templates, inactive until `open()`.
  void load(const char* template_name) {
    // The builder keeps the pointer, not a copy of the name, and runs again on every load of
    // "Page". Pass a string literal or other text that lives as long as the engine.
    engine.scenes().register_scene("Page", [this, template_name](Scene& scene, std::string& error) {
      scene.create_object("Canvas").add_component<Canvas>();
      // Each load sets page anew, so pointers taken from an earlier page must not be used after a
      // reload.
      page = loader->build_template(scene, template_name, scene.find("Canvas"), error);
      if (page) page->set_active(false);
      return page != nullptr;
    });
    ASSERT_TRUE(engine.scenes().load_scene_now("Page")) << (log.lines().empty() ? "" : log.lines().back());
  }
  void open() {
    // The pages read the saved progress when they become active. To have changed prefs picked up,
    // switch the page off first and then call this again.
    page->set_active(true);
    engine.run_frames(1);
  }
  bool active(const std::string& path) const {
    GameObject* o = page->find(path);
    EXPECT_TRUE(o) << path;
    return o && o->active_self();
  }
};

// --- Level slider ---

class LevelPage : public SelectionPages {
 protected:
  void SetUp() override {
    SelectionPages::SetUp();
    load("MenuLevelSelection");
  }
  SliderMenu* slider() { return page->get_component<SliderMenu>(); }
  // Which levels show open (neither lock overlay) and which carries the highlight.
  std::vector<int> open_levels() {
    // Collects the indices, counted from 0, of levels with both overlays hidden. The two lock
    // lists are read in step, so they must be equally long.
    std::vector<int> out;
    for (size_t i = 0; i < slider()->Slide_Locks.size(); ++i)
      if (!slider()->Slide_Locks[i]->active_self() && !slider()->LevelLocks[i]->active_self()) out.push_back(int(i));
    return out;
  }
  int highlighted() {
    // Gives the index of the one lit highlight, -1 when none is lit and -2 when there are several,
    // so that a stray second highlight cannot pass for a right answer.
    int found = -1;
    for (size_t i = 0; i < slider()->Flares.size(); ++i)
      if (slider()->Flares[i]->active_self()) found = found == -1 ? int(i) : -2;
    return found;
  }
  // The last index is included: up_to(2) gives 0, 1, 2.
  static std::vector<int> up_to(int last) {
    std::vector<int> v;
    for (int i = 0; i <= last; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(LevelPage, LocksFollowTheProgressOfTheModeAndEnvironment) {
  // Stunt mode stores its progress under "UnlockedLevels", off-road under "UnlockedLevels1"
  // followed by the environment index, so snow (1) uses "UnlockedLevels11". The caps differ: a
  // stored 25 becomes 20 in stunt mode but 21 off-road. That is one past the highest open level,
  // 20, so no level carries the highlight there and -1 is expected.
  const struct {
    const char* what;
    int mode, env;
    std::vector<std::pair<std::string, int>> stored;
    std::vector<int> open;
    int highlight;
    std::pair<std::string, int> stored_back;
  } cases[] = {
      {"fresh install, stunt", 1, 0, {}, {0}, 0, {"UnlockedLevels", 0}},
      {"fresh install, off-road green", 2, 0, {}, {0}, 0, {"UnlockedLevels10", 0}},
      {"fresh install, off-road snow", 2, 1, {}, {0}, 0, {"UnlockedLevels11", 0}},
      {"stunt progress", 1, 0, {{"UnlockedLevels", 5}}, up_to(5), 5, {"UnlockedLevels", 5}},
      {"stunt past its cap", 1, 0, {{"UnlockedLevels", 25}}, up_to(20), 20, {"UnlockedLevels", 20}},
      {"off-road past its cap", 2, 0, {{"UnlockedLevels10", 25}}, up_to(20), -1, {"UnlockedLevels10", 21}},
      {"green progress does not open snow", 2, 1, {{"UnlockedLevels10", 9}}, {0}, 0, {"UnlockedLevels11", 0}},
      {"snow keeps its own", 2, 1, {{"UnlockedLevels10", 2}, {"UnlockedLevels11", 7}}, up_to(7), 7, {"UnlockedLevels11", 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the keys of the previous row, which would otherwise count as progress in this one.
    prefs->delete_all();
    prefs->set_int(keys::SelectedModeIndex, c.mode);
    prefs->set_int(keys::SelectedEnvIndex, c.env);
    for (const auto& [key, value] : c.stored) prefs->set_int(key, value);
    open();
    EXPECT_EQ(open_levels(), c.open);
    EXPECT_EQ(highlighted(), c.highlight);
    EXPECT_EQ(prefs->get_int(c.stored_back.first), c.stored_back.second);
    // Leaves the page inactive, so the next row's open() is a real activation that reads the prefs
    // again.
    page->set_active(false);
  }
}

// The lock overlay sits on its level's button: a tap there must not start a locked level.
TEST_F(LevelPage, ALockedLevelTakesNoTaps) {
  auto level_button = [this](int i) {
    // Eight levels share a slide, so level 19 is found under Slide2 (19 / 8 = 2).
    return page->find(fmt::format("Slider/Viewport/Content/Slide{}/Level{}", i / 8, i))->get_component<Button>();
  };
  prefs->set_int(keys::SelectedModeIndex, 2);
  // No environment is stored, so it reads as 0 and the mode 2 key ends in 10. A value of 1 opens
  // levels 0 and 1.
  prefs->set_int("UnlockedLevels10", 1);
  open();
  EXPECT_TRUE(level_button(1)->interactable());
  EXPECT_FALSE(level_button(2)->interactable());
  // The button itself must turn the tap down; a disabled look alone would not stop the level from
  // starting.
  EXPECT_FALSE(level_button(2)->click());
  EXPECT_FALSE(level_button(19)->interactable());

  page->set_active(false);
  prefs->set_int("UnlockedLevels10", 2);  // the next level was won meanwhile
  open();
  EXPECT_TRUE(level_button(2)->interactable());
  EXPECT_FALSE(level_button(3)->interactable());
}

TEST_F(LevelPage, TheNightModeLeavesTheLocksAsTheyWere) {
  prefs->set_int(keys::SelectedModeIndex, 1);
  prefs->set_int(keys::UnlockedLevels, 3);
  open();
  page->set_active(false);
  prefs->set_int(keys::SelectedModeIndex, 3);
  // Raised from 3 to 10 on purpose: if mode 3 did read this key, levels up to 10 would open. The
  // page keeps the locks drawn for mode 1 instead.
  prefs->set_int(keys::UnlockedLevels, 10);
  open();
  EXPECT_EQ(open_levels(), up_to(3));
}

TEST_F(LevelPage, PagingStopsAtTheEndsAndSnapsToASlide) {
  prefs->set_int(keys::SelectedModeIndex, 1);
  open();
  SliderMenu* s = slider();
  Scrollbar* bar = s->HorizontalScrollbar.get();
  ASSERT_TRUE(bar);
  ASSERT_EQ(s->Slides.size(), 3u);
  // Three slides leave two gaps on a scrollbar running from 0 to 1, so one page is 1 / 2 = 0.5.
  EXPECT_FLOAT_EQ(s->ScrollStep, 0.5f);

  s->PreviousButton();  // already on the first page
  EXPECT_FLOAT_EQ(s->k, 0);
  s->NextButton();
  EXPECT_FLOAT_EQ(s->k, 0.5f);
  // The bar glides to its new page over several frames, so its value is checked after 90 frames
  // and not straight after the tap.
  engine.run_frames(90);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
  s->NextButton();
  engine.run_frames(90);
  EXPECT_NEAR(bar->value(), 1.f, 1e-3);
  s->NextButton();  // the last page
  EXPECT_FLOAT_EQ(s->k, 1);
  engine.run_frames(2);

  // Let go between two slides: the magnet settles on the nearer one.
  bar->set_value(0.3f);
  engine.run_frames(120);
  // 0.3 is 0.2 away from the middle slide and 0.3 away from the first, so the middle one wins.
  EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
}

// --- Environment locks ---

class EnvironmentPage : public SelectionPages {
 protected:
  ScriptedMediationHandler* ads = nullptr;
  void SetUp() override {
    SelectionPages::SetUp();
    // Created before the page is loaded and kept across scene loads, so it is already there when
    // the page wakes.
    GameObject& holder = engine.create_object("AdsManager");
    ads = holder.add_component<ScriptedMediationHandler>();
    engine.dont_destroy_on_load(holder);
    load("MenuEnvironmentSelection");
  }
  ModeSelection* locks() { return page->find("Env_sel")->get_component<ModeSelection>(); }
  void open_offroad() {
    // The environment panel is a child with its own active state, so opening the page is not
    // enough; call open() first and then this.
    page->find("Env_sel")->set_active(true);
    engine.run_frames(1);
  }
  // Both signs must agree: the button takes taps and the lock picture is gone.
  bool usable(int i) { return locks()->Modes[size_t(i)]->interactable() && !locks()->locks[size_t(i)]->active_self(); }
  // An empty Video slot counts as not shown.
  bool video_shown(int i) { return locks()->Video[size_t(i)] && locks()->Video[size_t(i)]->game_object().active_self(); }
};

TEST_F(EnvironmentPage, VideosOpenTheEnvironmentsOneByOne) {
  open();
  open_offroad();
  EXPECT_TRUE(usable(0));
  EXPECT_FALSE(usable(1));
  EXPECT_TRUE(video_shown(1));
  // Videos are offered one at a time: the one for environment 2 appears after environment 1 has
  // been opened.
  EXPECT_FALSE(video_shown(2));

  locks()->Watch_VIDEO_UnlockModes2();  // no ad ready: nothing is granted
  EXPECT_EQ(prefs->get_int(keys::SelectedEnvIndex), 0);

  ads->rewarded_interstitial_ready = true;
  // The first unlock goes through the real button, which also proves that the template connects it
  // to the handler; the next one calls the handler directly.
  ASSERT_TRUE(page->find("Env_sel/Environments/Snow/Video")->get_component<Button>()->click());
  EXPECT_EQ(prefs->get_int(keys::SelectedEnvIndex), 1);
  EXPECT_TRUE(usable(1));
  EXPECT_FALSE(video_shown(1));
  EXPECT_TRUE(video_shown(2));

  locks()->Watch_VIDEO_UnlockModes2();
  EXPECT_EQ(prefs->get_int(keys::SelectedEnvIndex), 2);
  EXPECT_TRUE(usable(2));
  EXPECT_FALSE(video_shown(1) || video_shown(2));

  // The ready flag is still set, so the call gets as far as the facade and fails there. The
  // exception must not escape, and the count must stay at 2.
  ads->throw_on_call = true;
  locks()->Watch_VIDEO_UnlockModes2();
  EXPECT_TRUE(log.contains("Reward_not_Available!"));
  EXPECT_EQ(prefs->get_int(keys::SelectedEnvIndex), 2);
}

TEST_F(EnvironmentPage, ChoosingGreenAfterTheUnlocksLocksThemAgainNextVisit) {
  // The unlock count shares "SelectedEnvIndex" with the chosen environment.
  open();
  open_offroad();
  // Two calls raise the count from 0 to 2, which opens both locked environments without a video.
  locks()->UnlockMode();
  locks()->UnlockMode();
  EXPECT_TRUE(usable(1) && usable(2));
  prefs->set_int(keys::SelectedEnvIndex, 0);  // what choosing green writes
  // A reload stands for the next visit. It builds a new, inactive page, so both open calls are
  // needed again, and the locks are worked out from the stored 0.
  ASSERT_TRUE(engine.scenes().load_scene_now("Page"));
  open();
  open_offroad();
  EXPECT_TRUE(usable(0));
  EXPECT_FALSE(usable(1));
  EXPECT_TRUE(video_shown(1));
}

}  // namespace
}  // namespace offroad::test
