/*
 * Tells a TypeRegistry about the components of the start-up scene and of the main menu. An add
 * call pairs a C++ type with a text name, and the field and operation calls chained to it pair
 * member pointers or small lambdas with text names, so that members can be reached by name through
 * the registry. register_menu_components is the entry point, and two helpers in the unnamed
 * namespace do the work. No component is created here and no menu method runs during registration;
 * the lambdas run only when their operation is invoked.
 */
#include "menu/register_menu_components.h"

#include "analytics/analytics_bootstrap.h"
#include "menu/CameraMotionControls.h"
#include "menu/MainMenuHandler.h"
#include "menu/SplashFade.h"
#include "menu/SplashLoading.h"
#include "menu/StartImagecontroller.h"
#include "menu/SurviveSceneLoads.h"
#include "menu/TransparentImageHandler.h"
#include "platform/core/type_registry.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace offroad {

namespace {

// The whole registration is one chained expression that ends at the semicolon after PointerUP, so
// a new member goes anywhere before that. The compiler checks the member pointers but not the
// strings: renaming a C++ member breaks the build here, while a changed string still compiles and
// simply changes the name that lookups must use.
void register_main_menu_handler(TypeRegistry& registry) {
  using M = MainMenuHandler;
  // Operations given as member pointers are registered as they stand; those given to operation_fn
  // go through a lambda. With std::string as its parameter the lambda passes one text argument on
  // unchanged: PositiveCarIndex with "3" calls PositiveCarIndexButton("3"), and Try_ThisVehicle
  // with "3" calls Try_ThisVehicleButton("3"). For these two the registered name differs from the
  // method name, so a search for the method name alone misses the callers that use the text name.
  registry.add<M>("MainMenuHandler")
      // Main menu navigation and scene loading.
      .field("Mainmenu", &M::Mainmenu)
      .field("player_sel", &M::player_sel)
      .field("Mod_sel", &M::Mod_sel)
      .field("Env_sel", &M::Env_sel)
      .field("Env_Sel2", &M::Env_Sel2)
      .field("level_sel", &M::level_sel)
      .field("Daly_Reward", &M::Daly_Reward)
      .field("ExitPAnel", &M::ExitPAnel)
      .field("loadingScreen", &M::loadingScreen)
      .field("Bar", &M::Bar)
      .field("Quality_loading", &M::Quality_loading)
      .field("IADLoading", &M::IADLoading)
      .field("Menus", &M::Menus)
      .field("currency1", &M::currency1)
      .field("currency2", &M::currency2)
      .field("currency3", &M::currency3)
      .field("mod0", &M::mod0)
      .field("mod1", &M::mod1)
      .field("mod2", &M::mod2)
      .field("loading", &M::loading)
      .field("loadingComplete", &M::loadingComplete)
      .field("i", &M::i)
      .operation("play", &M::play)
      .operation("player_btn", &M::player_btn)
      .operation("player_btn1", &M::player_btn1)
      .operation_fn<std::string>("PlayerBtnLoading", [](M& m, std::string s) { m.PlayerBtnLoading(s); })
      .operation("adLoadingCarSelection", &M::adLoadingCarSelection)
      .operation("PlayWithOutLoadingScreen", &M::PlayWithOutLoadingScreen)
      .operation("player_back", &M::player_back)
      .operation("ModBack_btn", &M::ModBack_btn)
      .operation("ModeBack_NoDelay", &M::ModeBack_NoDelay)
      .operation("ModeBack_withOutDealy", &M::ModeBack_withOutDealy)
      .operation("ModeBack_BtnWithOutAds", &M::ModeBack_BtnWithOutAds)
      .operation("mod", &M::mod)
      .operation("EnvSelectionLoading", &M::EnvSelectionLoading)
      .operation("TurnOffLoading", &M::TurnOffLoading)
      .operation("envBack", &M::envBack)
      .operation("Envbackdelay", &M::Envbackdelay)
      .operation("level_back", &M::level_back)
      .operation("SelectCarAndGo", &M::SelectCarAndGo)
      .operation("EnableMenu", &M::EnableMenu)
      .operation("DailyReward_Panel", &M::DailyReward_Panel)
      .operation("ExitAd", &M::ExitAd)
      .operation("exitbtn", &M::exitbtn)
      .operation("QuitGame", &M::QuitGame)
      .operation("nobtn", &M::nobtn)
      .operation("RateUs", &M::RateUs)
      .operation("MoreApps", &M::MoreApps)
      .operation("Privacy", &M::Privacy)
      .operation("promotion", &M::promotion)
      .operation("play_stat", &M::play_stat)
      .operation("Back_stat", &M::Back_stat)
      .operation("TryCArStat", &M::TryCArStat)
      .operation("FreeCoinBtn", &M::FreeCoinBtn)
      .operation("ShowBanner", &M::ShowBanner)
      .operation("HideADBanner", &M::HideADBanner)
      .operation("lOADAD", &M::lOADAD)
      .operation_fn<std::string>("Ads", [](M& m, std::string s) { m.Ads(s); })
      .operation("Ads1", &M::Ads1)
      .operation("ButtonClip", &M::ButtonClip)
      .operation("BestScores", &M::BestScores)
      .operation("LoadingScene", &M::LoadingScene)
      // Mode, environment and level selection.
      .operation("SelectMode", &M::SelectMode)
      .operation("SelectEnv", &M::SelectEnv)
      .operation("SelectLevel", &M::SelectLevel)
      // Vehicle showroom.
      .field("carSpawnLocation", &M::carSpawnLocation)
      .field("carIndex", &M::carIndex)
      .field("createdCars", &M::createdCars)
      .field("currentCarControllers", &M::currentCarControllers)
      .field("currentCar", &M::currentCar)
      .field("spawnParticleEffect", &M::spawnParticleEffect)
      .field("buyCarButton", &M::buyCarButton)
      .field("selectCarButton1", &M::selectCarButton1)
      .field("TryCar", &M::TryCar)
      .field("NotEnoughCurrencyPanel", &M::NotEnoughCurrencyPanel)
      .field("btnFlares", &M::btnFlares)
      .field("vehicalSelectionUI", &M::vehicalSelectionUI)
      .field("mainMenuCamera", &M::mainMenuCamera)
      .field("cam", &M::cam)
      .field("screenTouched", &M::screenTouched)
      .operation("CreateCars", &M::CreateCars)
      .operation("SpawnCar", &M::SpawnCar)
      .operation("HideCars", &M::HideCars)
      // PositiveCarIndex and Try_ThisVehicle: no argument, or a vehicle index.
      .operation_fn<std::string>("PositiveCarIndex", [](M& m, std::string i) { m.PositiveCarIndexButton(i); })
      .operation_fn("NegativeCarIndex", [](M& m) { m.NegativeCarIndex(); })
      .operation("BuyCar", &M::BuyCar)
      .operation("OnPress_RewardedVideo", &M::OnPress_RewardedVideo)
      .operation_fn<std::string>("Try_ThisVehicle", [](M& m, std::string i) { m.Try_ThisVehicleButton(i); })
      .operation("Tried_VehicleReset", &M::Tried_VehicleReset)
      .operation("SelectCar", &M::SelectCar)
      .operation("SendCarEvent", &M::SendCarEvent)
      .operation("unlockjeepDay2", &M::unlockjeepDay2)
      .operation("unlockjeepDay7", &M::unlockjeepDay7)
      .operation("unlockjeepDay10", &M::unlockjeepDay10)
      .operation("unlockjeepDay15", &M::unlockjeepDay15)
      .operation("PointerDown", &M::PointerDown)
      .operation("PointerUP", &M::PointerUP);
}

// Covers five types in separate statements, so one can be added or dropped without touching the
// others. The members named here must stay accessible to this function, because forming a pointer
// such as &S::startimage is subject to the normal access rules.
void register_first_scene(TypeRegistry& registry) {
  using S = StartImagecontroller;
  // The registry receives these names exactly as spelled, odd capitals included, as in
  // On_NativeBanRun. Correcting the spelling of a string is therefore a change of interface, not a
  // cosmetic one.
  registry.add<S>("StartImagecontroller")
      .field("startimage", &S::startimage)
      .field("PrivacyObj", &S::PrivacyObj)
      .field("GameImg", &S::GameImg)
      .field("admob", &S::admob)
      .field("analyticsBootstrap", &S::analyticsBootstrap)
      .field("filePath", &S::filePath)
      .field("imagePath", &S::imagePath)
      .field("tempaddsprite", &S::tempaddsprite)
      .field("AccImg", &S::AccImg)
      .field("LoadingPercentage", &S::LoadingPercentage)
      .field("Filler", &S::Filler)
      .operation("On_AgreeButton", &S::On_AgreeButton)
      .operation("On_PrivacyButton", &S::On_PrivacyButton)
      .operation("companyimagefadein", &S::companyimagefadein)
      .operation("load_gameimage", &S::load_gameimage)
      .operation("gameimagefadein", &S::gameimagefadein)
      .operation("On_NativeBanRun", &S::On_NativeBanRun);

  // Has fields but no operations: the target and the three durations can be reached by name, yet
  // nothing on the type can be triggered that way.
  registry.add<SplashFade>("SplashFade")
      .field("target", &SplashFade::target)
      .field("fade_seconds", &SplashFade::fade_seconds)
      .field("company_seconds", &SplashFade::company_seconds)
      .field("gap_seconds", &SplashFade::gap_seconds);

  // startTime and activated are exposed in the same way as Loadingbar, so a change of their type
  // or name has to be carried over here.
  registry.add<SplashLoading>("SplashLoading")
      .field("Loadingbar", &SplashLoading::Loadingbar)
      .field("startTime", &SplashLoading::startTime)
      .field("activated", &SplashLoading::activated);

  // A bare name with nothing chained to it: the type becomes known to the registry, but this call
  // exposes no field or operation of it.
  registry.add<TransparentImageHandler>("TransparentImageHandler");
  registry.add<SurviveSceneLoads>("SurviveSceneLoads");
}

}  // namespace

// A second call on the same registry would run every add again with the same names. The two
// helpers register different types, so they do not compete for a name.
void register_menu_components(TypeRegistry& registry) {
  // Neither helper asks the registry for something the other has added; the order simply follows
  // the game, first scene before main menu.
  register_first_scene(registry);
  register_main_menu_handler(registry);
}

}  // namespace offroad
