/*
 * Registers the calendar's components and then those for daily rewards, free coins, settings,
 * sound and quitting, each with the text names of its fields and operations. Everything happens in
 * a single function that only writes to the registry it is given. The local aliases shorten the
 * member pointers and have no effect on the registered names.
 */
#include "menu/register_rewards_settings_components.h"

#include "menu/ButtonClicks.h"
#include "menu/FreeCoins.h"
#include "menu/IntegrationDailyRewards.h"
#include "menu/MusicHandler.h"
#include "menu/Quit.h"
#include "menu/Settings.h"
#include "menu/SoundsManager.h"
#include "platform/calendar/daily_reward_calendar.h"
#include "ads/MediationHandler.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace offroad {

// All the aliases share this one scope, so each needs its own letter; a second alias reusing S or
// M for another type would not compile.
void register_rewards_settings_components(TypeRegistry& registry) {
  // The calendar registers its own types through its own function, so its fields and operations
  // are not repeated here. Dropping this call would leave them out of what this function
  // registers.
  register_calendar_components(registry);

  using I = IntegrationDailyRewards;
  // The calendar field links this component to the calendar registered above; the claim and
  // next-day steps are operations, so they can be started by name.
  registry.add<I>("IntegrationDailyRewards")
      .field("mediationHandler", &I::mediationHandler)
      .field("Videos", &I::Videos)
      .field("Video_loading", &I::Video_loading)
      .field("calendar", &I::calendar)
      .operation("OnClaimPrizeDailyRewards", &I::OnClaimPrizeDailyRewards)
      .operation("NextDay_claim", &I::NextDay_claim)
      .operation("NextDay", &I::NextDay);

  registry.add<FreeCoins>("FreeCoins")
      .field("mediationHandler", &FreeCoins::mediationHandler)
      .field("Message_loading", &FreeCoins::Message_loading)
      .field("Quality_loading", &FreeCoins::Quality_loading)
      .operation("OnPress_RewardedVideo", &FreeCoins::OnPress_RewardedVideo)
      .operation("GetCoins", &FreeCoins::GetCoins);

  using S = menu::Settings;
  // This type lives in the nested namespace menu, unlike the others here, but it is registered as
  // plain "Settings". The namespace does not become part of the name.
  registry.add<S>("Settings")
      .field("SoundsSlider", &S::SoundsSlider)
      .field("MusicSlider", &S::MusicSlider)
      .field("SteerSenstivitySlider", &S::SteerSenstivitySlider)
      .field("SteerSenstivityToggle", &S::SteerSenstivityToggle)
      .field("VersionNumber", &S::VersionNumber)
      .field("IsMainMenu", &S::IsMainMenu)
      .field("Setting", &S::Setting)
      .field("Recomended", &S::Recomended)
      .field("GraphicsMarks", &S::GraphicsMarks)
      .operation("GraphicsLow", &S::GraphicsLow)
      .operation("GraphicsMedium", &S::GraphicsMedium)
      .operation("GraphicsHigh", &S::GraphicsHigh)
      .operation("ApplySettings", &S::ApplySettings)
      .operation("OnSoundValueChange", &S::OnSoundValueChange)
      .operation("OnMusicValueChange", &S::OnMusicValueChange)
      .operation("OnSteerSenstivtyValueChange", &S::OnSteerSenstivtyValueChange)
      .operation("RecomendedSenstivty", &S::RecomendedSenstivty)
      .operation("DisableLoading", &S::DisableLoading);

  using M = SoundsManager;
  // ButtonClip is a field here, while MainMenuHandler registers an operation of that name. The two
  // do not clash in meaning, because each name belongs to the type it was chained to.
  registry.add<M>("SoundsManager")
      .field("SourceAudio_sounds", &M::SourceAudio_sounds)
      .field("SourceAudio_music", &M::SourceAudio_music)
      .field("ButtonClip", &M::ButtonClip)
      .field("NITRO", &M::NITRO)
      .field("InGameBGs", &M::InGameBGs)
      .field("MainMenuBGs", &M::MainMenuBGs)
      .operation("Init", &M::Init)
      .operation("ToMainMenu", &M::ToMainMenu)
      .operation("ToGamePlay", &M::ToGamePlay)
      .operation("PlayButtonSound", &M::PlayButtonSound)
      .operation("PlayNitroSound", &M::PlayNitroSound)
      .operation("StopNitroSound", &M::StopNitroSound)
      .operation("SoundsVolume", &M::SoundsVolume)
      .operation("MusicVolume", &M::MusicVolume)
      .operation("PlayDefaultSound", &M::PlayDefaultSound);

  registry.add<MusicHandler>("MusicHandler")
      .field("aSource", &MusicHandler::aSource)
      .field("i", &MusicHandler::i)
      .field("songs", &MusicHandler::songs)
      .operation("songChange", &MusicHandler::songChange);

  // ClickButton and ReEnableButton are separate operations, so either can be invoked by name
  // without the other.
  registry.add<ButtonClicks>("ButtonClicks")
      .field("btn", &ButtonClicks::btn)
      .field("timeToWait", &ButtonClicks::timeToWait)
      .operation("ClickButton", &ButtonClicks::ClickButton)
      .operation("ReEnableButton", &ButtonClicks::ReEnableButton);

  // Only two fields are exposed; no operation of Quit can be started by name through this
  // registration.
  registry.add<Quit>("Quit").field("exit_flow", &Quit::exit_flow).field("exit_panel", &Quit::exit_panel);
}

}  // namespace offroad
