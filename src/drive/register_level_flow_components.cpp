/*
 * Gives the registry the level-flow components: the game manager, the dialogs and finish effects,
 * and the objects along a course. The public function only calls three file-local helpers, one for
 * each of those groups, and every helper adds its classes with chained field and operation calls.
 * No component is created or started here; the bindings are handed over, and the methods behind
 * them run only when invoked later. Members left out of a chain get no name from these entries, as
 * with the run-time lists of particle_controller.
 */
#include "drive/register_level_flow_components.h"

#include "drive/CarDrowning.h"
#include "drive/CheckPoint.h"
#include "drive/CollisionDetection.h"
#include "drive/DestroyAfterSomeTime.h"
#include "drive/EnableHurdle.h"
#include "drive/FinishConfetti.h"
#include "drive/GameDialogs.h"
#include "drive/GameManager.h"
#include "drive/LevelComplete.h"
#include "drive/Level_failed.h"
#include "drive/PowerUp.h"
#include "drive/RewardPlayer.h"
#include "drive/SkidOff.h"
#include "drive/Waterparticle.h"
#include "drive/Wateparticle.h"
#include "drive/mud.h"
#include "drive/particle_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace offroad {

namespace {

// Internal linkage keeps this helper and the two below callable from this source alone, so a new
// level-flow component has to be added to one of them or to the public function.
void register_game_manager(TypeRegistry& registry) {
  // OnSuccessAfter and OnSuccessAfterNoNext lead to the same method name, the first with no
  // argument and the second passing its bool on. A pointer to a member function carries no default
  // argument and cannot by itself choose between overloads, so each call form has its own lambda.
  // The OnTapRestart and OnTapMain names are split by suffix (pause, fail, timeup, success), and
  // each is tied to its own method, so rebinding one leaves the others alone.
  registry.add<GameManager>("GameManager")
      .field("PlayButton", &GameManager::PlayButton)
      .field("CAdd", &GameManager::CAdd)
      .field("Missionhandler", &GameManager::Missionhandler)
      .field("Success_store", &GameManager::Success_store)
      .field("Fail_store", &GameManager::Fail_store)
      .field("TimeUp_store", &GameManager::TimeUp_store)
      .field("Quality_loading", &GameManager::Quality_loading)
      .field("QualityLoading1", &GameManager::QualityLoading1)
      .field("Video_Loading", &GameManager::Video_Loading)
      .field("Cong_Panel", &GameManager::Cong_Panel)
      .field("TripleCoinsButton", &GameManager::TripleCoinsButton)
      .field("GameControls", &GameManager::GameControls)
      .field("GameBonus", &GameManager::GameBonus)
      .field("TimeBonus", &GameManager::TimeBonus)
      .field("TotalBonus", &GameManager::TotalBonus)
      .field("dummy", &GameManager::dummy)
      .field("jashanSound", &GameManager::jashanSound)
      .field("EngineOnSound", &GameManager::EngineOnSound)
      .field("ControlsPanel", &GameManager::ControlsPanel)
      .field("defaultTPSHeight", &GameManager::defaultTPSHeight)
      .field("AllPlayers", &GameManager::AllPlayers)
      .field("Tutorial", &GameManager::Tutorial)
      .field("success", &GameManager::success)
      .field("total", &GameManager::total)
      .field("PromotionUrl", &GameManager::PromotionUrl)
      .operation("DummyLoading", &GameManager::DummyLoading)
      .operation("ShowADBanner", &GameManager::ShowADBanner)
      .operation("LoadInter", &GameManager::LoadInter)
      .operation("IAd", &GameManager::IAd)
      .operation("IAd1", &GameManager::IAd1)
      .operation("StartEngine", &GameManager::StartEngine)
      .operation("StartGame", &GameManager::StartGame)
      .operation("StartTheGamePlay", &GameManager::StartTheGamePlay)
      .operation("StartPlay", &GameManager::StartPlay)
      .operation("TutorialPlay", &GameManager::TutorialPlay)
      .operation("closeCAdds", &GameManager::closeCAdds)
      .operation_fn("OnSuccessAfter", [](GameManager& g) { g.OnSuccessAfter(); })
      .operation_fn<bool>("OnSuccessAfterNoNext", [](GameManager& g, bool no_next) { g.OnSuccessAfter(no_next); })
      .operation("OnSuccess", &GameManager::OnSuccess)
      .operation("OnFailAfter", &GameManager::OnFailAfter)
      .operation("OnFail", &GameManager::OnFail)
      .operation("OnTapPause", &GameManager::OnTapPause)
      .operation("OnTapResume", &GameManager::OnTapResume)
      .operation("OnTapRestart_pause", &GameManager::OnTapRestart_pause)
      .operation("OnTapRestart_fail", &GameManager::OnTapRestart_fail)
      .operation("OnTapRestart_timeup", &GameManager::OnTapRestart_timeup)
      .operation("OnTapRestart_success", &GameManager::OnTapRestart_success)
      .operation("OnTapRestartAfterSuccess", &GameManager::OnTapRestartAfterSuccess)
      .operation("OnTapMain_pause", &GameManager::OnTapMain_pause)
      .operation("OnTapMain_fail", &GameManager::OnTapMain_fail)
      .operation("OnTapMain_timeup", &GameManager::OnTapMain_timeup)
      .operation("OnTapMain_success", &GameManager::OnTapMain_success)
      .operation("OnTapNext", &GameManager::OnTapNext)
      .operation("NextButtonnToLevelSelection", &GameManager::NextButtonnToLevelSelection)
      .operation("next_level", &GameManager::next_level)
      .operation("OnPress_RewardedVideo", &GameManager::OnPress_RewardedVideo)
      .operation("TripleCoins", &GameManager::TripleCoins)
      .operation("OnRated", &GameManager::OnRated)
      .operation("OnLater", &GameManager::OnLater)
      .operation("OnSuccessRate", &GameManager::OnSuccessRate)
      .operation("promotion", &GameManager::promotion);
}

void register_dialogs(TypeRegistry& registry) {
  // Dia_Resume and Btn_Resume are bound to different methods and are not two names for one.
  // GameControls is a field of GameManager as well; each entry points at its own class's member,
  // so setting one does not set the other.
  registry.add<GameDialogs>("GameDialogs")
      .field("successPanel", &GameDialogs::successPanel)
      .field("failedPanel", &GameDialogs::failedPanel)
      .field("pausedPanel", &GameDialogs::pausedPanel)
      .field("TimeUpPanel", &GameDialogs::TimeUpPanel)
      .field("RateUsPanel", &GameDialogs::RateUsPanel)
      .field("GameControls", &GameDialogs::GameControls)
      .field("PauseBtn", &GameDialogs::PauseBtn)
      .field("mobileControls", &GameDialogs::mobileControls)
      .field("panel", &GameDialogs::panel)
      .field("diaCalled", &GameDialogs::diaCalled)
      .field("rateUsFlag", &GameDialogs::rateUsFlag)
      .operation("ClearUI", &GameDialogs::ClearUI)
      .operation("ShowUI", &GameDialogs::ShowUI)
      .operation("Dia_Success", &GameDialogs::Dia_Success)
      .operation("Dia_Failed", &GameDialogs::Dia_Failed)
      .operation("IAdSucess", &GameDialogs::IAdSucess)
      .operation("IAdFail", &GameDialogs::IAdFail)
      .operation("Dia_Paused", &GameDialogs::Dia_Paused)
      .operation("Dia_Resume", &GameDialogs::Dia_Resume)
      .operation("Dia_TimesUp", &GameDialogs::Dia_TimesUp)
      .operation("Dia_Rate", &GameDialogs::Dia_Rate)
      .operation("Btn_Restart", &GameDialogs::Btn_Restart)
      .operation("Btn_Next", &GameDialogs::Btn_Next)
      .operation("Btn_Resume", &GameDialogs::Btn_Resume)
      .operation("Btn_ContinueAfterTimeUp", &GameDialogs::Btn_ContinueAfterTimeUp);

  // OnPress_RewardedVideo is an operation here and on GameManager. Each is tied to its own class,
  // so an event has to target the component whose version it means.
  registry.add<LevelComplete>("LevelComplete")
      .field("Panels", &LevelComplete::Panels)
      .field("video_loading", &LevelComplete::video_loading)
      .field("createdCarsNames", &LevelComplete::createdCarsNames)
      .field("CarImages", &LevelComplete::CarImages)
      .field("CarImageHolder", &LevelComplete::CarImageHolder)
      .field("Level7CompleteReward", &LevelComplete::Level7CompleteReward)
      .field("carIndex", &LevelComplete::carIndex)
      .field("notavalible", &LevelComplete::notavalible)
      .field("carIndexList", &LevelComplete::carIndexList)
      .operation("OnPress_RewardedVideo", &LevelComplete::OnPress_RewardedVideo)
      .operation("Try_ThisVehicle", &LevelComplete::Try_ThisVehicle)
      .operation("Tried_VehicleReset", &LevelComplete::Tried_VehicleReset)
      .operation("Next", &LevelComplete::Next)
      .operation("GiveREWARD", &LevelComplete::GiveREWARD);

  registry.add<FinishConfetti>("FinishConfetti")
      .field("VictoryObjects", &FinishConfetti::VictoryObjects)
      .field("FocusPoint", &FinishConfetti::FocusPoint)
      .field("Cars", &FinishConfetti::Cars)
      .field("LevelUp", &FinishConfetti::LevelUp)
      .field("CompletionSound", &FinishConfetti::CompletionSound)
      .operation("EnableConfetti", &FinishConfetti::EnableConfetti)
      .operation("OnVictoryGirl", &FinishConfetti::OnVictoryGirl)
      .operation("OnVictoryGirl2", &FinishConfetti::OnVictoryGirl2)
      .operation("DisableLevelUp", &FinishConfetti::DisableLevelUp)
      .operation("EnableCars", &FinishConfetti::EnableCars);
}

void register_course(TypeRegistry& registry) {
  // CarEngineOff and EnginOff are bound to two different methods, and DriveSceneSetup registers an
  // EnginOff of its own. Check both the class and the exact spelling before rewiring an event from
  // one to another.
  registry.add<CollisionDetection>("CollisionDetection")
      .field("Arrow", &CollisionDetection::Arrow)
      .field("SFX", &CollisionDetection::SFX)
      .field("FinishText", &CollisionDetection::FinishText)
      .field("isCompleted", &CollisionDetection::isCompleted)
      .field("newPower", &CollisionDetection::newPower)
      .field("shouldChangeValue", &CollisionDetection::shouldChangeValue)
      .field("isInStunts", &CollisionDetection::isInStunts)
      .operation("DoThis", &CollisionDetection::DoThis)
      .operation("CarEngineOff", &CollisionDetection::CarEngineOff)
      .operation("RespawnCar", &CollisionDetection::RespawnCar)
      .operation("EnginOff", &CollisionDetection::EnginOff)
      .operation("EnginOn", &CollisionDetection::EnginOn);

  registry.add<CheckPoint>("CheckPoint")
      .field("pass", &CheckPoint::pass)
      .field("CheckPointSound", &CheckPoint::CheckPointSound);
  registry.add<EnableHurdle>("EnableHurdle")
      .field("NextHurdle", &EnableHurdle::NextHurdle)
      .operation("EnableNextHurdle", &EnableHurdle::EnableNextHurdle);
  registry.add<CarDrowning>("CarDrowning")
      .field("DrowningSlider", &CarDrowning::DrowningSlider)
      .field("waterImg", &CarDrowning::waterImg);
  // No fields or operations are exposed, yet the entry is still needed for the registry to know
  // the class.
  registry.add<Level_failed>("Level_failed");
  registry.add<PowerUp>("PowerUp").field("CheckPointSound", &PowerUp::CheckPointSound);
  // AllTyres may be left empty: mud::start() sets the normal grip, and SetGrip() then takes the
  // wheels from the vehicle. A list that is filled in is used as it stands, so wheels missing from
  // it are not changed. The grip values, forward 4 falling to 0.12 and side 4 falling to 1, are
  // constants of the class and cannot be set from here.
  registry.add<mud>("mud").field("MudParticle", &mud::MudParticle).field("AllTyres", &mud::AllTyres);
  // Waterparticle and Wateparticle are two classes one letter apart with a WaterEffect field each;
  // both entries must stay, since neither name covers the other.
  registry.add<Waterparticle>("Waterparticle").field("WaterEffect", &Waterparticle::WaterEffect);
  registry.add<Wateparticle>("Wateparticle").field("WaterEffect", &Wateparticle::WaterEffect);
  registry.add<DestroyAfterSomeTime>("DestroyAfterSomeTime").field("TimeToDestroy", &DestroyAfterSomeTime::TimeToDestroy);
  registry.add<SkidOff>("SkidOff")
      .field("AllAudio", &SkidOff::AllAudio)
      .field("Audio", &SkidOff::Audio)
      .field("temp", &SkidOff::temp)
      .operation("Add", &SkidOff::Add);
  registry.add<RewardPlayer>("RewardPlayer").operation("GiveReward", &RewardPlayer::GiveReward);
  // Run-time state such as amount, tracers and inFlight is left out: start() overwrites it from
  // the target list. timeToLerp holds for the first volley only, as Restart() sets it to 2: a
  // configured 5 gives one slower launch, then 2 for the rest. GenerateTargets called during a
  // flight draws new points, and rockets still rising head for them from the next update; called
  // before start() it changes nothing.
  registry.add<particle_controller>("particle_controller")
      .field("targets", &particle_controller::targets)
      .field("startpos", &particle_controller::startpos)
      .field("preftracer", &particle_controller::preftracer)
      .field("PrefOfExpl", &particle_controller::PrefOfExpl)
      .field("speed", &particle_controller::speed)
      .field("rangeOfRandom", &particle_controller::rangeOfRandom)
      .field("timeToLerp", &particle_controller::timeToLerp)
      .operation("GenerateTargets", &particle_controller::GenerateTargets);
}

}  // namespace

void register_level_flow_components(TypeRegistry& registry) {
  // A component is known to the registry only after its helper has run, so all three calls have to
  // finish before names from these groups are looked up.
  register_game_manager(registry);
  register_dialogs(registry);
  register_course(registry);
}

}  // namespace offroad
