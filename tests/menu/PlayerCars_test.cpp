// The vehicle catalogue: the shipped file, a damaged file, and the rule that a trial is taken
// back while a vehicle bought or awarded since stays owned.
#include "menu/PlayerCars.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/core.h"
#include "platform/prefs/prefs_store.h"
#include "progress/progress.h"
#include "support/temp_dir.h"

namespace offroad::test {
namespace {

TEST(PlayerCarsFile, TheShippedCatalogueHasTheVehiclesTheGameNames) {
  PlayerCars cars;
  std::string error;
  const auto file = default_shipped_data_dir() / "data" / "PlayerCars.json";
  ASSERT_TRUE(PlayerCars::Read(file.string(), cars, error)) << error;
  ASSERT_GE(cars.count(), 9);  // the daily rewards give 1, 3 and 8; a level gives 4
  EXPECT_TRUE(cars.IsFree(0));
  bool sells_one = false;
  for (int i = 0; i < cars.count(); ++i) {
    const auto& car = cars.cars[static_cast<size_t>(i)];
    sells_one |= car.price > 0;
    // The showroom copies the template and the drive scenes spawn the same one.
    EXPECT_TRUE(std::filesystem::exists(default_shipped_data_dir() / "templates" / (car.playerCarShowcase + ".json")))
        << car.playerCarShowcase;
    EXPECT_EQ(car.playerCar, car.playerCarShowcase);
  }
  EXPECT_TRUE(sells_one);
  EXPECT_EQ(cars.CopyName(5), "V8(Clone)");
}

TEST(PlayerCarsFile, ADamagedFileIsRefusedWithItsReason) {
  TempDir dir;
  const struct {
    const char* content;
    const char* reason;
  } cases[] = {
      {"{\"cars\": [", "parse"},
      {"[1, 2]", "not a JSON object"},
      {"{\"cars\": 3}", "'cars' is not a list"},
      {"{\"cars\": [{\"playerCarShowcase\": \"V8\", \"price\": \"cheap\"}]}", "vehicle 0: 'price' is not a number"},
      {"{\"cars\": [{\"price\": 10}]}", "vehicle 0: 'playerCarShowcase' is missing"},
  };
  for (const auto& c : cases) {
    const auto file = dir / "PlayerCars.json";
    std::ofstream(file) << c.content;
    PlayerCars cars;
    cars.cars.resize(2);  // what was there is kept on failure
    std::string error;
    EXPECT_FALSE(PlayerCars::Read(file.string(), cars, error)) << c.content;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(cars.count(), 2);
  }
  PlayerCars cars;
  std::string error;
  EXPECT_FALSE(PlayerCars::Read((dir / "absent.json").string(), cars, error));
  EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

TEST(PlayerCarsFile, AMissingRecordFieldTakesItsDefault) {
  TempDir dir;
  std::ofstream(dir / "PlayerCars.json") << R"({"cars": [{"playerCarShowcase": "V8"}]})";
  PlayerCars cars;
  std::string error;
  ASSERT_TRUE(PlayerCars::Read((dir / "PlayerCars.json").string(), cars, error)) << error;
  EXPECT_EQ(cars.cars[0].price, 25000);
  EXPECT_FLOAT_EQ(cars.cars[0].maxSpeed, 200);
  EXPECT_FALSE(cars.cars[0].unlocked);
}

class PlayerCarsOwnership : public ::testing::Test {
 protected:
  Engine engine;
  PrefsStore* prefs = nullptr;
  PlayerCars cars;

  void SetUp() override {
    reset_static_flags();
    prefs = &engine.services().add(std::make_unique<PrefsStore>());
    for (const char* name : {"Free", "Cheap", "Dear"}) {
      PlayerCars::Cars car;
      car.playerCarShowcase = car.playerCar = name;
      car.price = std::string(name) == "Free" ? 0 : 500;
      cars.cars.push_back(car);
    }
  }
  void TearDown() override { reset_static_flags(); }
  int owned(const char* name) { return prefs->get_int(std::string(name) + "(Clone)Owned"); }
};

TEST_F(PlayerCarsOwnership, ATrialIsTakenBackButABoughtOrAwardedVehicleStays) {
  cars.GrantTrial(engine, 1);
  cars.GrantTrial(engine, 2);
  EXPECT_EQ(Constants::triedvehicleindexs, (std::vector<int>{1, 2}));
  EXPECT_EQ(owned("Cheap"), 1);
  cars.MarkOwned(engine, 2);  // bought (or awarded) while still on trial

  EXPECT_TRUE(cars.TakeBackTrial(engine, 1));
  EXPECT_FALSE(cars.TakeBackTrial(engine, 2));
  EXPECT_EQ(owned("Cheap"), 0);
  EXPECT_EQ(owned("Dear"), 1);
  EXPECT_TRUE(cars.cars[2].unlocked);
}

TEST_F(PlayerCarsOwnership, AVehicleOwnedBeforeItsTrialIsNotTakenBack) {
  prefs->set_int("Dear(Clone)Owned", 1);  // bought in an earlier run
  cars.GrantTrial(engine, 2);
  EXPECT_FALSE(cars.TakeBackTrial(engine, 2));
  EXPECT_EQ(owned("Dear"), 1);
  // A second trial of a vehicle already on trial does not make it owned for good.
  cars.GrantTrial(engine, 1);
  cars.GrantTrial(engine, 1);
  EXPECT_TRUE(cars.TakeBackTrial(engine, 1));
}

TEST_F(PlayerCarsOwnership, UnlockedCoversFreeOwnedAndSeenVehicles) {
  EXPECT_TRUE(cars.IsUnlocked(engine, 0));
  EXPECT_FALSE(cars.IsUnlocked(engine, 1));
  prefs->set_int("Cheap(Clone)Owned", 1);
  EXPECT_TRUE(cars.IsUnlocked(engine, 1));
  cars.cars[2].unlocked = true;
  EXPECT_TRUE(cars.IsUnlocked(engine, 2));
  EXPECT_FALSE(cars.IsUnlocked(engine, 3));
  EXPECT_FALSE(cars.IsUnlocked(engine, -1));
}

}  // namespace
}  // namespace offroad::test
