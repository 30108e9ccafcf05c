// Objectives, countdown, guidance arrow and missions.
#include "drive/GameManager.h"
#include "drive/LookAtTarget.h"
#include "drive/MissionController.h"
#include "drive/ObjectiveHandler.h"
#include "drive/TimeController.h"
#include "drive/drive_scene_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/text.h"

namespace offroad::test {
namespace {

// Fixture for tests that build levels, handlers and managers directly in code. The usual order is
// to set the preferences, since waking the handler acts on them, then make the handler and run a
// few frames so that start places the first checkpoint. GlobalScripts, TimeController and
// LookAtTarget keep static state shared by every engine in a test, so a second DriveWorld sees
// what the first one left.
struct ObjectiveTest : DriveTest {
  // Non-owning pointers to a checkpoint and its marker, kept so a test can still reach them once
  // the level has been moved into a handler.
  struct Checkpoint {
    GameObject* object;
    GameObject* place;
  };
  // A level of checkpoints with the given bonuses, each placed at its own marker.
  Level make_level(const std::string& name, const std::vector<int>& bonuses, std::vector<Checkpoint>* out = nullptr) {
    Level level;
    level.Name = name;
    for (size_t k = 0; k < bonuses.size(); ++k) {
      GameObject& cp = make(name + "/CheckPoint" + std::to_string(k));
      cp.add_component<BoxCollider>()->is_trigger = true;
      // Hidden at first, so a checkpoint found active later was shown by the handler and not by
      // this setup.
      cp.set_active(false);
      // Markers stand 50 apart along z (50, 100, 150), so a checkpoint's z tells which marker it
      // was moved to.
      GameObject& place = make(name + "/Point" + std::to_string(k), nullptr, {0, 0, 50.f * (k + 1)});
      AssociatedObject a;
      a.DisableOnNext = true;
      a.AObject = &cp;
      a.AobjectPosition = &place;
      a.bonus = bonuses[k];
      // One objective per checkpoint: each Progressed() call then moves on by exactly one
      // checkpoint.
      Objective o;
      o.AsociatedObjects.push_back(a);
      level.All.push_back(o);
      if (out) out->push_back({&cp, &place});
    }
    return level;
  }
  ObjectiveHandler& make_handler(std::vector<Level> levels, std::vector<int> order = {}) {
    // The anchor object serves only to reach the engine's scene. The handler is created through
    // that scene so that it does not wake before its fields are filled.
    Scene& scene = engine.create_object("Anchor").scene();
    GameObject& o = scene.create_object("ObjectiveHandler");
    auto* h = o.add_component<ObjectiveHandler>();
    h->AllObjectives = std::move(levels);
    h->LevelsOrder = std::move(order);
    // Waking comes last: this is where the handler clears the saved bonus and reorders its levels,
    // so both lists must be in place by now.
    engine.awaken(o);
    return *h;
  }
  GameManager& make_manager() {
    GameObject& o = make("GameManager");
    return *o.add_component<GameManager>();
  }
};

TEST_F(ObjectiveTest, BonusesAreCountedAsEachCheckpointBecomesCurrent) {
  prefs->set_int(keys::SelectedModeIndex, 2);
  prefs->set_int(keys::GamePlayBonus, 999);  // left from an earlier level
  GameManager& manager = make_manager();
  std::vector<Checkpoint> cps;
  ObjectiveHandler& h = make_handler({make_level("A", {10, 20, 30}, &cps), make_level("B", {5})}, {0, 1});
  // No frame has run yet, so the stale 999 was cleared by waking the handler, not by its start.
  EXPECT_EQ(prefs->get_int(keys::GamePlayBonus), 0);
  EXPECT_EQ(prefs->get_int(keys::Completed), 0);
  run(0.05);  // start: the first checkpoint is placed and shown, the others wait
  EXPECT_TRUE(cps[0].object->active_self());
  EXPECT_FALSE(cps[1].object->active_self());
  EXPECT_NEAR(cps[0].object->transform().position().z, 50, 1e-4);
  EXPECT_EQ(h.GetCurrentLevelAssociatedTargetObject(), cps[0].object);

  // A bonus is added when its checkpoint becomes current through a report. With 10, 20, 30 the
  // total goes 0, 20, 50 and stays at 50 on the third report; the first checkpoint's 10 is not
  // added.
  h.Progressed();
  EXPECT_TRUE(h.ProgressStart);
  EXPECT_EQ(prefs->get_int(keys::GamePlayBonus), 20);
  EXPECT_TRUE(cps[1].object->active_self());
  EXPECT_NEAR(cps[1].object->transform().position().z, 100, 1e-4);
  h.Progressed();
  EXPECT_EQ(prefs->get_int(keys::GamePlayBonus), 50);
  EXPECT_FALSE(manager.success);
  h.Progressed();
  EXPECT_EQ(prefs->get_int(keys::GamePlayBonus), 50);
  EXPECT_EQ(prefs->get_int(keys::Completed), 100);
  EXPECT_FALSE(cps[2].object->active_self());  // DisableOnNext
  EXPECT_TRUE(manager.success);
  EXPECT_EQ(h.GetCurrentLevelAssociatedTargetObject(), nullptr);
  // A second report of the last checkpoint pays and declares nothing more.
  const int index = GlobalScripts::CurrLevelIndex;
  // Progress stays at 3, the number of checkpoints, and the mission index is compared with its
  // value from just before the call, so finishing twice cannot move the mission twice.
  h.Progressed();
  EXPECT_EQ(h.Progress, 3);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, index);
}

TEST_F(ObjectiveTest, TheLastLevelOfTheListAsksForTheShortSuccessAndLowersTheMission) {
  prefs->set_int(keys::SelectedModeIndex, 1);
  // Index 1 is the last of the two levels, which is what makes the mission index go from 4 to 3.
  prefs->set_int(keys::SelectedLevelIndex, 1);
  GlobalScripts::CurrLevelIndex = 4;
  GameManager& manager = make_manager();
  ObjectiveHandler& h = make_handler({make_level("A", {1}), make_level("B", {1})});
  run(0.05);
  h.Progressed();
  EXPECT_TRUE(manager.success);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);

  // The same steps in a separate world at index 0 of two. The objects are built by hand because
  // the fixture's helpers work on the fixture's own engine.
  DriveWorld other;
  other.prefs->set_int(keys::SelectedModeIndex, 1);
  other.prefs->set_int(keys::SelectedLevelIndex, 0);
  // Set again because the static index still holds the 3 left by the first half.
  GlobalScripts::CurrLevelIndex = 4;
  auto* m2 = other.engine.create_object("GameManager").add_component<GameManager>();
  Scene& scene = other.engine.create_object("Anchor").scene();
  GameObject& o = scene.create_object("ObjectiveHandler");
  auto* h2 = o.add_component<ObjectiveHandler>();
  GameObject& cp = other.engine.create_object("cp");
  Objective single;
  // No marker and no reset position: finishing a level must also work for a checkpoint that stays
  // where it is.
  single.AsociatedObjects.push_back(AssociatedObject{false, &cp, {}, {}, 0});
  h2->AllObjectives = {Level{"A", {single}}, Level{"B", {single}}};
  other.engine.awaken(o);
  other.run(0.05);
  h2->Progressed();
  EXPECT_TRUE(m2->success);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 4);  // not the last level: the mission stays
}

TEST_F(ObjectiveTest, ModeTwoLevelThirteenUsesSetThreeAndTimeEntryFour) {
  prefs->set_int(keys::SelectedModeIndex, 2);
  prefs->set_int(keys::SelectedLevelIndex1, 13);
  std::vector<Level> levels;
  // Ten levels here but nine time entries below, so index 13 wraps differently in each list: 13 -
  // 10 = 3 for the level, 13 - 9 = 4 for the time.
  for (int i = 0; i < 10; ++i) levels.push_back(make_level("L" + std::to_string(i), {1, 2}));
  // An identity order keeps name and index equal, so "L3" proves that slot 3 was chosen.
  std::vector<int> identity(10);
  for (int i = 0; i < 10; ++i) identity[i] = i;
  ObjectiveHandler& h = make_handler(levels, identity);
  EXPECT_EQ(h.currentLevel, 3);
  EXPECT_EQ(h.AllObjectives[h.currentLevel].Name, "L3");

  auto* timer = make("Timer").add_component<TimeController>();
  // Filled after the component is added, so the entry can only be picked once frames run. Entry 4
  // is 14 seconds, and the tolerance below covers the little already counted down.
  timer->timeToCompleteLevels = {10, 11, 12, 13, 14, 15, 16, 17, 18};
  run(0.02);
  EXPECT_EQ(timer->remainder, 4);
  EXPECT_NEAR(timer->timeToCompleteLevel, 14, 0.1);
  EXPECT_EQ(TimeController::TimeEntryFor(GameMode::Offroad, 9), 0);
  // Stunt mode does not wrap: 13 stays 13, where Offroad turns 9 into 0.
  EXPECT_EQ(TimeController::TimeEntryFor(GameMode::Stunt, 13), 13);
}

TEST_F(ObjectiveTest, ModeTwoOrderPermutesTheLevelsModeOneKeepsThem) {
  prefs->set_int(keys::SelectedModeIndex, 2);
  // Slot i takes the original level order[i]: {2, 0, 1} puts C first, then A, then B.
  ObjectiveHandler& h = make_handler({make_level("A", {1}), make_level("B", {1}), make_level("C", {1})}, {2, 0, 1});
  EXPECT_EQ(h.AllObjectives[0].Name, "C");
  EXPECT_EQ(h.AllObjectives[1].Name, "A");
  DriveWorld t1;
  t1.prefs->set_int(keys::SelectedModeIndex, 1);
  Scene& scene = t1.engine.create_object("Anchor").scene();
  GameObject& o = scene.create_object("ObjectiveHandler");
  auto* h1 = o.add_component<ObjectiveHandler>();
  h1->AllObjectives = {Level{"A", {}}, Level{"B", {}}};
  h1->LevelsOrder = {1, 0};
  t1.engine.awaken(o);
  EXPECT_EQ(h1->AllObjectives[0].Name, "A");
  // Mode one also overwrites the order with the identity, so code that reads LevelsOrder later
  // agrees with the unpermuted levels.
  EXPECT_EQ(h1->LevelsOrder, (std::vector<int>{0, 1}));
}

TEST_F(ObjectiveTest, LevelsAboveTwentyStartNothing) {
  prefs->set_int(keys::SelectedModeIndex, 1);
  prefs->set_int(keys::SelectedLevelIndex, 21);
  std::vector<Checkpoint> cps;
  // With 22 levels index 21 is a valid slot, so it is the limit on the level number that keeps the
  // checkpoint hidden, not the end of the list.
  std::vector<Level> levels(22);
  levels[21] = make_level("X", {1}, &cps);
  make_handler(levels);
  run(0.05);
  EXPECT_FALSE(cps[0].object->active_self());
}

TEST_F(ObjectiveTest, CountdownText) {
  // Fractions of a second are dropped, so 59.99 shows 00:59, and a value just below zero shows
  // 00:00. Minutes get a leading zero even with two digits: 600 seconds reads 010:00.
  const std::pair<float, const char*> cases[] = {
      {125.4f, "02:05"}, {9.5f, "00:09"}, {600.f, "010:00"}, {59.99f, "00:59"}, {60.f, "01:00"}, {0.f, "00:00"}, {-0.01f, "00:00"}};
  for (const auto& [seconds, shown] : cases) EXPECT_EQ(TimeController::FormatTime(seconds), shown) << seconds;
}

TEST_F(ObjectiveTest, TheCountdownShowsTheTimeBeforeEachFramesStepAndTimesOutOnce) {
  prefs->set_int(keys::SelectedModeIndex, 1);
  prefs->set_int(keys::SelectedLevelIndex, 0);
  GameManager& manager = make_manager();
  GameObject& label = make("Label");
  auto* text = label.add_component<Text>();
  auto* timer = make("Timer").add_component<TimeController>();
  timer->timecounterText = text;
  timer->timeToCompleteLevels = {1};
  engine.tick(1.0 / 60);
  // The text is written before the step is subtracted: 1 second shows 00:01, while the 0.98 left
  // after this tick would show 00:00.
  EXPECT_EQ(text->text, "00:01");
  EXPECT_FALSE(timer->Timeup);
  run(1.0);
  EXPECT_TRUE(timer->Timeup);
  EXPECT_TRUE(TimeController::isTimeOver);
  EXPECT_TRUE(manager.is_invoking("OnFail"));  // the fail dialog 1 s later
  // The pending call is removed so that the next check can only find a newly requested one.
  manager.cancel_invoke("OnFail");
  run(0.5);  // still out of time: no second fail is asked for
  EXPECT_FALSE(manager.is_invoking("OnFail"));
  EXPECT_LT(timer->timeToCompleteLevel, 0);
  // Had it kept counting through the extra half second, the value would be near -0.5; it may pass
  // zero only by about a frame's step.
  EXPECT_GT(timer->timeToCompleteLevel, -0.05f);  // the countdown stops once it is out

  timer->starton_failtime();  // time-up continue
  EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, 10);
  EXPECT_FALSE(TimeController::isTimeOver);
}

TEST_F(ObjectiveTest, TheCountdownStopsWhileThePauseHoldsGameTime) {
  prefs->set_int(keys::SelectedModeIndex, 1);
  auto* timer = make("Timer").add_component<TimeController>();
  timer->timeToCompleteLevels = {30};
  run(1);
  engine.time().time_scale = 0;
  const float before = timer->timeToCompleteLevel;
  run(2);
  // Exact equality is meant: at time scale 0 each frame must subtract nothing.
  EXPECT_FLOAT_EQ(timer->timeToCompleteLevel, before);
}

TEST_F(ObjectiveTest, TheArrowLooksAtTheCurrentTargetAndMovesOn) {
  prefs->set_int(keys::SelectedModeIndex, 2);
  std::vector<Checkpoint> cps;
  ObjectiveHandler& h = make_handler({make_level("A", {0, 0}, &cps)}, {0});
  GameObject& arrow = make("Arrow", nullptr, {0, 0, 0});
  auto* look = arrow.add_component<LookAtTarget>();
  run(0.05);
  EXPECT_EQ(LookAtTarget::instance.get(), look);
  EXPECT_EQ(look->target.get(), cps[0].object);
  // The arrow is at the origin and the first checkpoint at z = 50, so its forward must be +z.
  EXPECT_NEAR(glm::dot(arrow.transform().forward(), Vec3(0, 0, 1)), 1, 1e-3);
  // Switched off beforehand so that the last check shows the collider being turned on again as the
  // arrow moves on.
  cps[1].object->get_component<BoxCollider>()->set_enabled(false);
  // The handler must advance first, because the arrow takes its next target from the handler's
  // current checkpoint.
  h.Progressed();
  look->GoToNextPoint();
  EXPECT_EQ(look->target.get(), cps[1].object);
  EXPECT_TRUE(cps[1].object->get_component<BoxCollider>()->enabled());
}

TEST_F(ObjectiveTest, MissionsFollowTheOrderAndTheMissionIndex) {
  prefs->set_int(keys::SelectedModeIndex, 2);
  // The mission lists follow this handler's order: slot 0 is original 1, slot 1 is original 2,
  // slot 2 is original 0.
  ObjectiveHandler& h = make_handler({Level{"A", {}}, Level{"B", {}}, Level{"C", {}}}, {1, 2, 0});
  Scene& scene = engine.create_object("Anchor2").scene();
  GameObject& o = scene.create_object("MissionController");
  auto* missions = o.add_component<MissionController>();
  std::vector<GameObject*> groups;
  for (int i = 0; i < 3; ++i) {
    GameObject& g = scene.create_object("Mission" + std::to_string(i), &o);
    g.set_active(false);
    // This vector keeps the creation order, so groups[2] is still the original element 2 however
    // the controller arranges its own list.
    groups.push_back(&g);
    missions->EnemyinLevels.push_back(&g);
    missions->Levels.push_back("text " + std::to_string(i));
  }
  GameObject& label = scene.create_object("Statement", &o);
  missions->missionstatement = label.add_component<Text>();
  missions->MH = &h;
  engine.awaken(o);
  GlobalScripts::CurrLevelIndex = 1;
  missions->selectlevel();
  EXPECT_TRUE(groups[2]->active_self());  // element 1 is the original element 2
  missions->selectlevelstart();
  EXPECT_EQ(label.get_component<Text>()->text, "text 2");
  GlobalScripts::CurrLevelIndex = 7;  // beyond the list: nothing
  missions->selectlevel();
  missions->selectlevelstart();
  EXPECT_EQ(label.get_component<Text>()->text, "text 2");
}

TEST_F(ObjectiveTest, ObjectiveDataReadsFromSceneFiles) {
  // The records as a scene file writes them, with a bad type refused.
  struct Reader : FieldReader {
    GameObject* object;
    // Every reference resolves to the same object, so the names "x", "y" and "z" in the JSON need
    // not exist.
    GameObject* resolve_object(std::string_view) const override { return object; }
  } reader;
  // The pointer has no default value and must be set before the first read.
  reader.object = &make("Anything");
  Level level;
  FieldTraits<Level>::read(level, nlohmann::json::parse(R"({"Name": "L", "All": [{"type": 1, "AsociatedObjects": [
      {"DisableOnNext": true, "AObject": "x", "AobjectPosition": "y", "ResetPosition": "z", "bonus": 20}]}]})"), reader);
  // Stops the test here if nothing was read, since the lines below index into the list.
  ASSERT_EQ(level.All.size(), 1u);
  EXPECT_EQ(level.All[0].type, ObjectiveTypes::Kill);
  EXPECT_EQ(level.All[0].AsociatedObjects[0].bonus, 20);
  EXPECT_EQ(level.All[0].AsociatedObjects[0].AObject.get(), reader.object);
  // An unknown objective type and a bonus of the wrong JSON type must both raise FieldError
  // instead of being read as some default.
  EXPECT_THROW(FieldTraits<Level>::read(level, nlohmann::json::parse(R"({"All": [{"type": 5}]})"), reader), FieldError);
  EXPECT_THROW(FieldTraits<Level>::read(level, nlohmann::json::parse(R"({"All": [{"AsociatedObjects": [{"bonus": "x"}]}]})"), reader),
               FieldError);
}

}  // namespace
}  // namespace offroad::test
