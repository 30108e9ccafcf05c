// The garage as a player meets it: the real garage scene, its buttons and dialogs, the
// garage balance "Money" and the ownership keys; and the drive scene's car wearing what was
// chosen there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/scripted_mediation_handler.h"
#include "app/drive_scene_support.h"
#include "app/game_app.h"
#include "garage/CarCustomScript.h"
#include "garage/CarCustomiszation.h"
#include "garage/ColorSlelection.h"
#include "garage/garage_look.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/progress.h"

namespace offroad::test {
namespace {

// Each test starts from an empty data folder and its own app, so the first launch is the default
// state. Keys that the garage should find at its start must be written before open_garage.
class GarageTest : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  std::unique_ptr<GameApp> app;
  // Members are destroyed in reverse order, so on its own the log would go before the app.
  // TearDown resets the app first, which keeps the capture alive for as long as the app can still
  // log.
  LogCapture log;

  void SetUp() override {
    log.set_forward(false);
    // The folder carries the test's name, so tests of this fixture do not read each other's saved
    // keys.
    folder = std::filesystem::temp_directory_path() /
             ("offroad-garage-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut short may have left its folder behind. It has to go before GameApp is
    // built, or old ownership keys and balances would look like this test's own.
    std::filesystem::remove_all(folder);
    GameAppOptions options;
    options.data_dir = folder;
    options.quiet_console = true;
    app = std::make_unique<GameApp>(options);
  }
  void TearDown() override {
    // The app goes before its folder, so that nothing still running can use or recreate files
    // while they are being deleted.
    app.reset();
    std::filesystem::remove_all(folder);
  }

  Engine& engine() { return app->engine(); }
  PrefsStore& prefs() { return app->prefs(); }
  // Usable only after open_garage, which asserts that the instance exists; before that there is no
  // garage object to dereference.
  CarCustomiszation& garage() { return *CarCustomiszation::instance.get(); }

  // A failed ASSERT here leaves only this helper, not the calling test. The two frames let the
  // scene's scripts start before a test looks at the result.
  void open_garage() {
    ASSERT_TRUE(engine().scenes().load_scene_now("Garage")) << (log.lines().empty() ? "" : log.lines().back());
    engine().run_frames(2);
    ASSERT_TRUE(CarCustomiszation::instance);
  }
  GameObject& at(const std::string& path) {
    GameObject* o = engine().scenes().active_scene()->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // This reads the object's own flag and ignores its parents, so something inside a closed panel
  // can still count as active. click is stricter and wants the whole hierarchy active.
  bool active(const std::string& path) { return at(path).active_self(); }
  // The button is pressed only if it is shown and accepts the press, so each call also checks that
  // the step before it left the button usable. It does not check whether a dialog lies over the
  // button.
  void click(const std::string& path) {
    GameObject& o = at(path);
    ASSERT_TRUE(o.active_in_hierarchy()) << path << " is hidden";
    Button* b = o.get_component<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->click()) << path;
  }
  std::string text_of(const std::string& path) { return at(path).get_component<Text>()->text; }
  // Returns the first paint material of the vehicle's body, which is the live look on the stage
  // and not what is stored in the keys. That lets tests tell a preview from a purchase.
  Material& body_paint(int vehicle) {
    MeshRenderer* mesh = garage::body_mesh(*garage().guns[static_cast<size_t>(vehicle)].get());
    return *garage::paint_materials(*mesh).at(0);
  }
  float money() { return progress::money(prefs()); }
};

// Prefixes that end just before the item number: "Paint" plus "5/Button" gives the button of paint
// 5. They are plain C strings, so one side of the joining has to be a std::string.
const char* kPaint = "Canvas/SidePanels/PaintPanel/Paint";
const char* kRim = "Canvas/SidePanels/RimsPanel/Rim";

TEST_F(GarageTest, FirstLaunchOwnsVehicleZeroPaintZeroAndRimSetZero) {
  open_garage();
  EXPECT_EQ(text_of("Canvas/HeaderBar/Balance/Value"), "100000");
  // The value 2 means owned. Purchases later in these tests store the same value, while a part
  // that was never bought reads as 0.
  for (auto key : {"Gun0Unlocked", "Paint0", "Rim0"}) EXPECT_EQ(prefs().get_int(key), 2) << key;
  // The default of -1 tells a stored choice of paint 0 from a key that was never written, which
  // would otherwise read as 0 too.
  EXPECT_EQ(prefs().get_int("PaintNo", -1), 0);
  EXPECT_EQ(prefs().get_int("WeaponStatePreserve"), 2);
  EXPECT_TRUE(active("GarageStage/Vehicles/Vehicle0"));
  EXPECT_FALSE(active("GarageStage/Vehicles/Vehicle1"));
  EXPECT_TRUE(active("Canvas/FooterBar/Selected"));
  EXPECT_FALSE(active("Canvas/FooterBar/BuyVehicle"));
  EXPECT_EQ(text_of("Canvas/FooterBar/VehicleName/Value"), "TRAIL JEEP");
  // Markers: paint 0 owned and selected, paint 1 locked.
  EXPECT_TRUE(active(std::string(kPaint) + "0/Owned"));
  EXPECT_TRUE(active(std::string(kPaint) + "0/Selected"));
  EXPECT_TRUE(active(std::string(kPaint) + "1/Locked"));
  EXPECT_FALSE(active(std::string(kPaint) + "1/Owned"));
  const Color c0 = ColorSlelection::Instance(engine()).color(0);
  EXPECT_EQ(body_paint(0).color(), c0);
}

TEST_F(GarageTest, EveryStartSelectsPaintZeroThenRestoresTheOtherChoices) {
  // Every choice made below is also marked as owned, so paint 3 cannot be dropped merely for being
  // locked. Its reset to 0 comes from the garage's start alone.
  for (auto key : {"Paint3", "Rim1", "Decal2", "Sensor1"}) prefs().set_int(key, 2);
  prefs().set_int("PaintNo", 3);
  prefs().set_int("RimNo", 1);
  prefs().set_int("DecalNo", 2);
  prefs().set_int("SensorNo", 1);
  open_garage();
  EXPECT_EQ(prefs().get_int("PaintNo"), 0);
  EXPECT_EQ(prefs().get_int("RimNo"), 1);
  EXPECT_EQ(prefs().get_int("SensorNo"), 1);
  EXPECT_EQ(prefs().get_int("DecalNo"), 2);
  EXPECT_EQ(body_paint(0).color(), ColorSlelection::Instance(engine()).color(0));
  // Choosing a paint takes the decal off, so decal 2 can be visible here only if it was put on
  // after paint 0 had been selected.
  EXPECT_EQ(body_paint(0).get_texture("_Decal"), garage().car0decals.at(2));
  EXPECT_TRUE(active("GarageStage/Vehicles/Vehicle0/WheelFL/Rim_1"));
  EXPECT_FALSE(active("GarageStage/Vehicles/Vehicle0/WheelFL/Rim_0"));
}

TEST_F(GarageTest, BuyingWithTheExactBalanceLeavesZeroAndShortBalancesChargeNothing) {
  // The balance equals the price, so 2000 - 2000 = 0 shows that an equal balance is enough and
  // that the charge is made once.
  prefs().set_float("Money", 2000);  // the price of every part
  open_garage();
  click(std::string(kPaint) + "1/Button");
  EXPECT_TRUE(active("Canvas/SidePanels/BuyPaint/CoinBadge"));
  EXPECT_FALSE(active("Canvas/SidePanels/BuyPaint/VideoBadge"));
  EXPECT_EQ(body_paint(0).color(), ColorSlelection::Instance(engine()).color(1));  // a preview
  click("Canvas/SidePanels/BuyPaint");
  EXPECT_EQ(money(), 0.f);
  EXPECT_EQ(text_of("Canvas/HeaderBar/Balance/Value"), "0");
  EXPECT_EQ(prefs().get_int("Paint1"), 2);
  EXPECT_EQ(prefs().get_int("PaintNo"), 1);
  // The buy button goes away once the previewed paint is owned, so a second press cannot charge
  // for it again.
  EXPECT_FALSE(active("Canvas/SidePanels/BuyPaint"));

  // Broke: a rim set and another paint are previewed, the purchase refused, and closing the
  // dialog puts the last owned look back.
  click("Canvas/SidePanels/TabRow/Rims");
  // Nothing is dismissed between the two refused purchases, so the single Ok further down has to
  // undo the rim preview as well as the paint preview.
  click(std::string(kRim) + "1/Button");
  click("Canvas/SidePanels/BuyRim");
  click("Canvas/SidePanels/TabRow/Paint");
  click(std::string(kPaint) + "3/Button");
  click("Canvas/SidePanels/BuyPaint");
  EXPECT_TRUE(active("Canvas/Dialogs/NotEnoughCoins"));
  EXPECT_EQ(prefs().get_int("Paint3"), 0);
  EXPECT_EQ(prefs().get_int("Rim1"), 0);
  EXPECT_EQ(money(), 0.f);
  click("Canvas/Dialogs/NotEnoughCoins/Box/Ok");
  EXPECT_FALSE(active("Canvas/Dialogs/NotEnoughCoins"));
  // The look returns to paint 1, which was bought above. Paint 3 was only a preview, and paint 0
  // is no longer the selected one.
  EXPECT_EQ(body_paint(0).color(), ColorSlelection::Instance(engine()).color(1));
  EXPECT_TRUE(active("GarageStage/Vehicles/Vehicle0/WheelFL/Rim_0"));
}

TEST_F(GarageTest, VideoPaintNeverChargesAndIsGrantedOnlyByAWatchedVideo) {
  open_garage();
  click(std::string(kPaint) + "5/Button");
  EXPECT_TRUE(active("Canvas/SidePanels/BuyPaint/VideoBadge"));
  click("Canvas/SidePanels/BuyPaint");
  EXPECT_TRUE(active("Canvas/Dialogs/PaintVideo"));
  EXPECT_EQ(money(), 100000.f);

  // No ad facade, then one with nothing ready: nothing is granted.
  click("Canvas/Dialogs/PaintVideo/Box/Watch");
  GameObject& holder = engine().create_object("AdsManager");
  auto* ads = holder.add_component<ScriptedMediationHandler>();
  engine().dont_destroy_on_load(holder);
  click("Canvas/Dialogs/PaintVideo/Box/Watch");
  // One check covers both attempts: the one without a facade and the one whose facade has no
  // rewarded video ready. The confirmation stays open through both, as its No button can still be
  // pressed.
  EXPECT_EQ(prefs().get_int("Paint5"), 0);
  // Declining closes the confirmation and keeps its watch button usable.
  click("Canvas/Dialogs/PaintVideo/Box/No");
  EXPECT_FALSE(active("Canvas/Dialogs/PaintVideo"));

  // From here a rewarded video is available, and the same clicks that gave nothing before now
  // grant the paint and select it.
  ads->rewarded_ready = true;
  click("Canvas/SidePanels/BuyPaint");
  click("Canvas/Dialogs/PaintVideo/Box/Watch");
  EXPECT_EQ(prefs().get_int("Paint5"), 2);
  EXPECT_EQ(prefs().get_int("PaintNo"), 5);
  EXPECT_EQ(money(), 100000.f);
  // After a granted video the watch button is disabled, unlike after declining, where the click
  // above still went through.
  EXPECT_FALSE(at("Canvas/Dialogs/PaintVideo/Box/Watch").get_component<Button>()->interactable());
}

TEST_F(GarageTest, PagingLockedVehiclesAndBuyingOne) {
  // Exactly the price of vehicle 1, so buying it leaves 0 and the later attempt on vehicle 5 must
  // be refused.
  prefs().set_float("Money", 15000);
  open_garage();
  click("Canvas/FooterBar/Next");
  EXPECT_TRUE(active("Canvas/FooterBar/Previous"));
  EXPECT_TRUE(active("GarageStage/Vehicles/Vehicle1"));
  EXPECT_FALSE(active("GarageStage/Vehicles/Vehicle0"));
  EXPECT_TRUE(active("Canvas/FooterBar/BuyVehicle"));
  EXPECT_EQ(text_of("Canvas/FooterBar/BuyVehicle/Price"), "15000");
  // Parts of a locked vehicle cannot be chosen.
  click(std::string(kPaint) + "0/Button");
  EXPECT_TRUE(active("Canvas/Dialogs/UnlockThisCar"));
  click("Canvas/Dialogs/UnlockThisCar/Box/Ok");
  click("Canvas/FooterBar/BuyVehicle");
  EXPECT_EQ(prefs().get_int("Gun1Unlocked"), 2);
  EXPECT_EQ(money(), 0.f);
  EXPECT_TRUE(active("Canvas/FooterBar/Selected"));
  // Paging starts at vehicle 1, so four presses end on vehicle 5, the last one. click fails on a
  // hidden button, so this also proves that Next stays visible until the end is reached.
  for (int i = 2; i < 6; ++i) click("Canvas/FooterBar/Next");
  EXPECT_FALSE(active("Canvas/FooterBar/Next"));
  click("Canvas/FooterBar/BuyVehicle");
  EXPECT_TRUE(active("Canvas/Dialogs/NotEnoughCoins"));
  // Only the owned value is ruled out, because a locked vehicle's key need not hold one particular
  // number.
  EXPECT_NE(prefs().get_int("Gun5Unlocked"), 2);
  for (int i = 0; i < 5; ++i) click("Canvas/FooterBar/Previous");
  EXPECT_FALSE(active("Canvas/FooterBar/Previous"));
  EXPECT_TRUE(active("Canvas/FooterBar/Next"));
}

TEST_F(GarageTest, PaintClearsTheDecalAndTheDecalComesBack) {
  open_garage();
  click("Canvas/SidePanels/TabRow/Decals");
  click("Canvas/SidePanels/DecalsPanel/Decal1/Button");
  click("Canvas/SidePanels/BuyDecal");
  EXPECT_EQ(prefs().get_int("DecalNo"), 1);
  EXPECT_EQ(body_paint(0).get_texture("_Decal"), garage().car0decals.at(1));
  click("Canvas/SidePanels/TabRow/Paint");
  click(std::string(kPaint) + "0/Button");
  EXPECT_EQ(body_paint(0).get_texture("_Decal"), nullptr);
  click("Canvas/SidePanels/TabRow/Decals");
  // Decal 1 was bought above, so picking it is enough to put it back and no second purchase
  // follows.
  click("Canvas/SidePanels/DecalsPanel/Decal1/Button");
  EXPECT_EQ(body_paint(0).get_texture("_Decal"), garage().car0decals.at(1));
  click("Canvas/SidePanels/DecalsPanel/NoDecal");
  // No decal is stored as -1, since 0 is itself a position in the decal list.
  EXPECT_EQ(prefs().get_int("DecalNo"), -1);
}

TEST_F(GarageTest, TabsAndViewToggles) {
  open_garage();
  click("Canvas/SidePanels/TabRow/Sensors");
  EXPECT_TRUE(active("Canvas/SidePanels/SensorsPanel"));
  EXPECT_FALSE(active("Canvas/SidePanels/PaintPanel"));
  click("Canvas/SidePanels/SensorsPanel/Sensor2/Button");
  click("Canvas/SidePanels/BuySensor");
  EXPECT_EQ(prefs().get_int("SensorNo"), 2);
  // The sensor costs 2000 like the other parts: 100000 - 2000 = 98000.
  EXPECT_EQ(money(), 98000.f);

  GameObject& cam = at("GarageStage/CameraPivot/GarageCamera");
  click("Canvas/ViewToggle");
  EXPECT_FALSE(active("Canvas/HeaderBar"));
  EXPECT_FALSE(active("Canvas/SidePanels"));
  // The zoom button can be pressed only while the panels are hidden. It moves the camera 1.1
  // closer, from -5.57 to -4.47.
  click("Canvas/Zoom");
  EXPECT_NEAR(cam.transform().local_position().z, -5.57f + 1.1f, 1e-4);
  // Leaving the bare view must also undo the zoom, or the camera would stay close with the panels
  // back on screen.
  click("Canvas/ViewToggle");
  EXPECT_TRUE(active("Canvas/FooterBar"));
  EXPECT_FALSE(active("Canvas/Zoom"));
  EXPECT_NEAR(cam.transform().local_position().z, -5.57f, 1e-4);
}

TEST_F(GarageTest, TheDriveSceneCarWearsTheChosenPaintAndRims) {
  // The garage is never opened in this test. The drive scene has to read the choices from the
  // stored keys by itself, and it does so although no ownership key is set.
  prefs().set_int("PaintNo", 4);
  prefs().set_int("RimNo", 4);
  prefs().set_int(keys::SelectedModeIndex, 2);
  ensure_drive_scene_support(engine());
  ASSERT_TRUE(engine().scenes().load_scene_now("Offroad"));
  engine().run_frames(2);
  GameObject* car = engine().scenes().active_scene()->find("MonsterTruck(Clone)");
  ASSERT_NE(car, nullptr);
  MeshRenderer* body = garage::body_mesh(*car);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(garage::paint_materials(*body).at(0)->color(), ColorSlelection::Instance(engine()).color(4));
  // The number of a rim set is not the number of a rim model: set 4 shows Rim_1, so a direct
  // lookup by RimNo would find the wrong wheel.
  EXPECT_TRUE(car->find("WheelRR/Rim_1")->active_self());  // set 4: style 1, dark finish
  EXPECT_FALSE(car->find("WheelRR/Rim_0")->active_self());
}

// A model whose body mesh has three paint materials: the decal goes on the first as it is
// and mirrored on the other two.
TEST(GarageLook, DecalOnThreeMaterialsMirrorsAllButTheFirst) {
  Engine engine;
  GameObject& car = engine.create_object("Car");
  GameObject& body = engine.create_object("Body", &car);
  auto* mesh = body.add_component<MeshRenderer>();
  mesh->set_shared_materials({Material::create("car_paint"), Material::create("car_paint"), Material::create("car_paint")});
  // Both textures have the same size on purpose of no consequence: the checks compare which
  // texture object is set, not its contents.
  auto normal = std::make_shared<Texture>(2, 2);
  auto mirrored = std::make_shared<Texture>(2, 2);
  ASSERT_EQ(garage::body_mesh(car), mesh);
  garage::put_decal(*mesh, normal, mirrored);
  auto paints = garage::paint_materials(*mesh);
  ASSERT_EQ(paints.size(), 3u);
  EXPECT_EQ(paints[0]->get_texture("_Decal"), normal);
  EXPECT_EQ(paints[1]->get_texture("_Decal"), mirrored);
  EXPECT_EQ(paints[2]->get_texture("_Decal"), mirrored);
  // Painting has to clear the decal from all three materials; clearing only the first would leave
  // the mirrored copies on the body.
  garage::paint(*mesh, {1, 0, 0, 1});
  for (Material* m : garage::paint_materials(*mesh)) EXPECT_EQ(m->get_texture("_Decal"), nullptr);
}

TEST(ColorList, BrokenFilesAreRefusedWithTheReason) {
  const auto dir = std::filesystem::temp_directory_path() / "offroad-garage-colors";
  std::filesystem::create_directories(dir);
  struct Case { const char* text; const char* reason; } cases[] = {
      {"{\"ColorList\": [[1, 0, 0]]}", "[r, g, b, a]"},
      {"{\"ColorList\": []}", "empty"},
      {"not json", "\"ColorList\""},
      {"{\"ColorList\": [[1, 0, \"x\", 1]]}", "numbers"},
  };
  for (const auto& c : cases) {
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before read opens it. Each case overwrites the one before.
    std::ofstream(dir / "CarsColor.json") << c.text;
    ColorSlelection list;
    std::string why;
    EXPECT_FALSE(ColorSlelection::read(dir / "CarsColor.json", list, why)) << c.text;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  std::ofstream(dir / "CarsColor.json") << "{\"ColorList\": [[1, 0.5, 0, 1]]}";
  ColorSlelection list;
  std::string why;
  ASSERT_TRUE(ColorSlelection::read(dir / "CarsColor.json", list, why));
  EXPECT_EQ(list.color(0), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(list.color(7), (Color{1, 1, 1, 1}));  // past the list: white
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace offroad::test
