// The vehicle showroom in the real main menu, played through its buttons: first display,
// paging, buying, trials and their reset, daily unlocks, confirming the vehicle, the drag.
#include <gtest/gtest.h>

#include <memory>

#include "ads/scripted_mediation_handler.h"
#include "app/automation/game_app_script.h"
#include "app/game_app.h"
#include "menu/CameraMotionControls.h"
#include "menu/MainMenuHandler.h"
#include "menu/PlayerCars.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "progress/progress.h"
#include "support/temp_dir.h"

namespace offroad::test {
namespace {

#define STEP(x) ASSERT_TRUE(x) << (x).message

// The main menu with its showroom open, on a fresh data folder.
class Showroom : public ::testing::Test {
 protected:
  TempDir dir{"offroad-showroom"};
  LogCapture log;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<ScriptDriver> play;
  ScriptedMediationHandler* ads = nullptr;
  MainMenuHandler* menu = nullptr;
  PlayerCars* cars = nullptr;

  static constexpr const char* kRoom = "Canvas/player_sel";

  void SetUp() override {
    reset_static_flags();
    PlayerCars::Forget();
    log.set_forward(false);
    start_game();
  }
  void start_game() {
    GameAppOptions options;
    options.data_dir = dir.path();
    options.quiet_console = true;
    app = std::make_unique<GameApp>(options);
    play = std::make_unique<ScriptDriver>(app->engine(), game_app_script_hooks(*app), &log);
  }
  // The player quits and starts the game again on the same data folder.
  void restart_game() {
    play.reset();
    app.reset();
    PlayerCars::Forget();
    reset_static_flags();
    start_game();
  }
  void TearDown() override {
    play.reset();
    app.reset();
    PlayerCars::Forget();
    reset_static_flags();
  }
  Engine& engine() { return app->engine(); }
  PrefsStore& prefs() { return app->prefs(); }

  // A rewarded-video facade that pays at once, in the persistent scene.
  void add_ads() {
    GameObject& holder = engine().create_object("AdsManager");
    ads = holder.add_component<ScriptedMediationHandler>();
    ads->rewarded_interstitial_ready = true;
    engine().dont_destroy_on_load(holder);
  }
  void open_menu() {
    auto loaded = play->load_scene("MainMenu");
    ASSERT_TRUE(loaded) << loaded.message;
    menu = MainMenuHandler::Instance(engine());
    ASSERT_TRUE(menu);
    cars = &PlayerCars::Instance(engine());
    ASSERT_GE(cars->count(), 9);
  }
  void open_showroom() {
    open_menu();
    STEP(play->click("Canvas/Mainmenu/Play"));
    STEP(play->frames(1));
  }
  std::string path(const std::string& leaf) const { return std::string(kRoom) + "/" + leaf; }
  bool shown(const std::string& leaf) {
    GameObject* o = play->resolve(path(leaf));
    return o && o->active_in_hierarchy();
  }
  std::string buy_label() { return play->resolve(path("Controls/Actions/Buy/Label"))->get_component<Text>()->text; }
  // The showroom copy on show (exactly one is active).
  std::string on_show() {
    std::string name;
    int active = 0;
    for (auto& copy : menu->createdCars)
      if (copy && copy->active_self()) name = copy->name(), ++active;
    return active == 1 ? name : "(" + std::to_string(active) + " shown)";
  }
  int owned(int index) { return prefs().get_int(cars->CopyName(index) + "Owned"); }
  void page_to(int index) {
    STEP(play->call("", "MainMenuHandler.PositiveCarIndex", std::to_string(index)));
  }
  // The stats card's price line for a vehicle, paged to as the pick row does.
  std::string card_price(int index) {
    EXPECT_TRUE(play->call(path("Controls/Specs"), "PlayerCarsSpecUI.PositiveCarIndex", std::to_string(index)));
    EXPECT_TRUE(play->frames(1));
    return play->resolve(path("Controls/Specs/Spec" + std::to_string(index) + "/Price"))->get_component<Text>()->text;
  }
  void buttons_are(bool select, bool buy, bool try_it) {
    EXPECT_EQ(shown("Controls/Actions/Select"), select);
    EXPECT_EQ(shown("Controls/Actions/Buy"), buy);
    EXPECT_EQ(shown("Controls/Actions/Try"), try_it);
  }
};

TEST_F(Showroom, AFreeVehicleShowsOwnedOnFirstDisplay) {
  open_showroom();
  EXPECT_EQ(menu->carIndex, 0);
  EXPECT_EQ(on_show(), "MonsterTruck(Clone)");
  EXPECT_EQ(owned(0), 1);
  buttons_are(true, false, false);
  // The copy is a display model: it neither drives nor falls.
  GameObject* copy = menu->createdCars[0].get();
  EXPECT_EQ(copy->transform().position(), menu->carSpawnLocation->transform().position());
  EXPECT_EQ(copy->get_component_in_children<Component>() != nullptr, true);
  EXPECT_FALSE(copy->get_component("VehicleController"));
  EXPECT_FALSE(copy->get_component("Rigidbody"));
}

TEST_F(Showroom, PagingWrapsAndTheRowPicksDirectly) {
  open_showroom();
  STEP(play->click(path("Controls/Previous")));
  EXPECT_EQ(menu->carIndex, cars->count() - 1);
  EXPECT_EQ(on_show(), cars->CopyName(cars->count() - 1));
  STEP(play->click(path("Controls/Next")));
  EXPECT_EQ(menu->carIndex, 0);
  STEP(play->click(path("Controls/Next")));
  EXPECT_EQ(on_show(), "Land Cruisere(Clone)");

  STEP(play->click(path("Controls/PickRow/Pick5")));
  EXPECT_EQ(on_show(), "V8(Clone)");
  EXPECT_EQ(buy_label(), "BUY FOR 25000");
  buttons_are(false, true, true);
  for (int i = 0; i < cars->count(); ++i)
    EXPECT_EQ(shown("Controls/PickRow/Pick" + std::to_string(i) + "/Flare"), i == 5) << i;
  // The stats row follows the same buttons.
  EXPECT_TRUE(shown("Controls/Specs/Spec5"));
  EXPECT_FALSE(shown("Controls/Specs/Spec0"));

  page_to(99);  // past the row: the first vehicle
  EXPECT_EQ(menu->carIndex, 0);
}

// A player who chose vehicle 9 last time comes back: the showroom opens on vehicle 1, and
// the stats and the pick row describe the vehicle on show, also after paging with the arrows.
TEST_F(Showroom, StatsAndPickRowMarkTheVehicleOnShow) {
  prefs().set_int(keys::SelectedPlayerCarIndex, 8);
  open_showroom();
  EXPECT_EQ(menu->carIndex, 0);
  EXPECT_TRUE(shown("Controls/Specs/Spec0"));
  EXPECT_FALSE(shown("Controls/Specs/Spec8"));
  STEP(play->click(path("Controls/Next")));
  EXPECT_TRUE(shown("Controls/Specs/Spec1"));
  EXPECT_TRUE(shown("Controls/PickRow/Pick1/Flare"));
  EXPECT_FALSE(shown("Controls/PickRow/Pick0/Flare"));
  STEP(play->click(path("Controls/Previous")));
  STEP(play->click(path("Controls/Previous")));
  EXPECT_EQ(on_show(), cars->CopyName(cars->count() - 1));
  EXPECT_TRUE(shown("Controls/Specs/Spec" + std::to_string(cars->count() - 1)));
  EXPECT_TRUE(shown("Controls/PickRow/Pick" + std::to_string(cars->count() - 1) + "/Flare"));
  EXPECT_FALSE(shown("Controls/PickRow/Pick1/Flare"));
}

TEST_F(Showroom, BuyingNeedsThePriceAndExactlyThePriceIsEnough) {
  open_showroom();
  page_to(1);
  const int price = cars->cars[1].price;
  prefs().set_int(keys::Currency, price - 1);
  STEP(play->click(path("Controls/Actions/Buy")));
  EXPECT_TRUE(shown("NotEnoughCoins"));
  EXPECT_EQ(on_show(), "(0 shown)");
  EXPECT_EQ(prefs().get_int(keys::Currency), price - 1);
  EXPECT_EQ(owned(1), 0);
  STEP(play->click(path("NotEnoughCoins/Box/Close")));
  EXPECT_FALSE(shown("NotEnoughCoins"));
  EXPECT_EQ(on_show(), "Land Cruisere(Clone)");

  prefs().set_int(keys::Currency, price);
  STEP(play->click(path("Controls/Actions/Buy")));
  EXPECT_EQ(prefs().get_int(keys::Currency), 0);
  EXPECT_EQ(owned(1), 1);
  buttons_are(true, false, false);
  EXPECT_EQ(buy_label(), "");
  STEP(play->frames(1));
  STEP(play->expect_text("Canvas/player_sel/Coins/Value", "0"));
}

TEST_F(Showroom, WithoutAReadyVideoATrialGrantsNothing) {
  open_showroom();
  page_to(6);
  STEP(play->click(path("Controls/Actions/Try")));
  EXPECT_EQ(owned(6), 0);
  EXPECT_TRUE(Constants::triedvehicleindexs.empty());
  buttons_are(false, true, true);
}

TEST_F(Showroom, ATrialLastsOneDriveUnlessTheVehicleIsBoughtOrAwarded) {
  add_ads();
  open_showroom();
  page_to(6);
  STEP(play->click(path("Controls/Actions/Try")));
  EXPECT_EQ(owned(6), 1);
  EXPECT_EQ(prefs().get_int(keys::RewardedCarGiven), 1);
  EXPECT_TRUE(GlobalScripts::Currentplayer_Selectedfortry);
  buttons_are(true, false, false);
  EXPECT_EQ(card_price(6), "ON TRIAL");
  page_to(3);
  STEP(play->click(path("Controls/Actions/Try")));
  menu->unlockjeepDay10();  // the daily reward awards vehicle 3 while it is on trial
  EXPECT_EQ(card_price(3), "OWNED");

  // The drive with the trial vehicle ends and the player comes back to the showroom.
  GlobalScripts::Playertried_Selectedfortry = true;
  open_showroom();
  EXPECT_EQ(owned(6), 0);
  EXPECT_EQ(owned(3), 1);
  EXPECT_FALSE(GlobalScripts::Currentplayer_Selectedfortry);
  page_to(6);
  buttons_are(false, true, true);
  EXPECT_EQ(buy_label(), "BUY FOR " + std::to_string(cars->cars[6].price));
  EXPECT_EQ(card_price(6), std::to_string(cars->cars[6].price) + " COINS");

  // Tried again and bought after all: the next reset keeps it.
  STEP(play->click(path("Controls/Actions/Try")));
  GlobalScripts::Playertried_Selectedfortry = true;
  STEP(play->call("", "MainMenuHandler.Tried_VehicleReset"));
  prefs().set_int(keys::Currency, 100000);
  page_to(6);
  STEP(play->click(path("Controls/Actions/Buy")));
  GlobalScripts::Playertried_Selectedfortry = true;
  open_showroom();
  EXPECT_EQ(owned(6), 1);
}

TEST_F(Showroom, ATrialLeftOpenByQuittingIsTakenBackOnTheNextRun) {
  add_ads();
  open_showroom();
  page_to(6);
  STEP(play->click(path("Controls/Actions/Try")));
  page_to(3);
  STEP(play->click(path("Controls/Actions/Try")));
  menu->unlockjeepDay10();  // vehicle 3 is awarded while on trial: it stays
  EXPECT_EQ(owned(6), 1);

  restart_game();
  open_showroom();
  EXPECT_EQ(owned(6), 0);
  EXPECT_EQ(owned(3), 1);
  page_to(6);
  buttons_are(false, true, true);
  restart_game();  // nothing is taken back twice
  open_showroom();
  EXPECT_EQ(owned(3), 1);
}

TEST_F(Showroom, ADailyUnlockShowsOnlyWhenAVehicleIsShownAgain) {
  open_showroom();
  page_to(8);
  buttons_are(false, true, true);
  menu->unlockjeepDay7();
  EXPECT_EQ(owned(8), 1);
  buttons_are(false, true, true);
  STEP(play->click(path("Controls/Next")));
  STEP(play->click(path("Controls/Previous")));
  buttons_are(true, false, false);
  menu->unlockjeepDay15();
  for (int i = 0; i < cars->count(); ++i) EXPECT_EQ(owned(i), 1) << i;
}

TEST_F(Showroom, SelectingStoresTheVehicleForTheNextDrive) {
  open_showroom();
  prefs().set_int(keys::Currency, 100000);
  page_to(4);
  STEP(play->click(path("Controls/Actions/Buy")));
  STEP(play->click(path("Controls/Actions/Select")));
  STEP(play->expect_log("GG >> Analytics: Selected_Vehicle_5"));
  STEP(play->call("", "MainMenuHandler.SelectCar"));
  EXPECT_EQ(prefs().get_int(keys::SelectedPlayerCarIndex), 4);
  EXPECT_TRUE(log.contains("carIndex :4"));
  // The graphics stay at the lowest preset unless the player changed them.
  EXPECT_EQ(engine().services().get<Renderer>()->quality_settings().level(), 0);
  // The select button goes on to the modes after the 3 s transition.
  STEP(play->wait_for_active("Canvas/Mod_sel", 4));
}

TEST_F(Showroom, HoldingTheScreenClearsTheControlsAndDrawsTheCameraIn) {
  open_showroom();
  CameraMotionControls* orbit = menu->cam.get();
  ASSERT_TRUE(orbit);
  STEP(play->frames(120));
  const Vec3 target = orbit->target->transform().position();
  const float far = glm::length(orbit->transform().position() - target);
  EXPECT_NEAR(far, 4.6f, 0.05f);
  STEP(play->press(path("DragArea")));
  STEP(play->frames(120));
  EXPECT_FALSE(shown("Controls"));
  EXPECT_NEAR(glm::length(orbit->transform().position() - target), 3.7f, 0.05f);
  STEP(play->release(path("DragArea")));
  STEP(play->frames(1));
  EXPECT_TRUE(shown("Controls"));
  // The camera keeps circling by itself.
  const Vec3 before = orbit->transform().position();
  STEP(play->frames(30));
  EXPECT_GT(glm::length(orbit->transform().position() - before), 0.01f);
}

}  // namespace
}  // namespace offroad::test
