/*
 * Looks up plan codes and thresholds in the shared ad-order table, turns a plan code into the
 * PromoAdIds switches, and opens the house-ad scene. start() publishes the instance and subscribes
 * to scene loads; from then on, returns to the menu lead through show_house_ad_between_panels to
 * show_My_Inster. The lookups are static and need no live controller, but plans are applied
 * through an instance.
 */
#include "remoteconfig/main_ads_manager_controller.h"

#include <charconv>
#include <stdexcept>

#include "remoteconfig/promo_ad_ids.h"

namespace offroad {

void MainAdsManagerController::start() {
  instance = this;
  engine().dont_destroy_on_load(game_object());
  // The callback captures a handle instead of the raw pointer, so it can detect that the
  // controller is gone and do nothing.
  Handle<MainAdsManagerController> self(this);
  engine().scenes().on_scene_loaded([self](Scene& scene, LoadSceneMode mode) {
    MainAdsManagerController* controller = self.get();
    if (!controller || mode != LoadSceneMode::Single || scene.name() != "MainMenu") return;
    // The first opening follows the splash; every later one comes back from a drive.
    if (++controller->menu_openings_ > 1) controller->show_house_ad_between_panels();
  });
}

void MainAdsManagerController::on_destroy() {
  // Clears the shared handle only if it still refers to this object, so destroying an older
  // controller does not drop a newer one.
  if (instance.get() == this) instance = {};
}

std::string MainAdsManagerController::get_NetworkName(int adorder, int tempadordernumber) {
  for (const AdOrderData& entry : PromoAdIds::adorderhandler.instance.ad_list) {
    // The first match wins, so a later entry with the same list and position is never returned.
    if (entry.AdOrder == adorder && entry.AdNumber == tempadordernumber) return entry.AdOrderName;
  }
  // This is ordinary text, not a null value. Check_AD_performance handles it as a plan code, and
  // get_FPSValue fails to parse it and falls back.
  return "null";
}

int MainAdsManagerController::get_FPSValue(int index) {
  std::string text = get_NetworkName(1, index);
  int value = 0;
  const char* end = text.data() + text.size();
  // A leading "+" and surrounding blanks are what a hand-written list may carry; the rest
  // must be a whole decimal number.
  std::size_t first = text.find_first_not_of(" \t");
  std::size_t last = text.find_last_not_of(" \t");
  if (first != std::string::npos) {
    const char* begin = text.data() + first;
    // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
    if (*begin == '+') ++begin;
    end = text.data() + last + 1;
    auto [stop, error] = std::from_chars(begin, end, value);
    // Parsing must reach the end of the trimmed text: " +30 " gives 30, while "30fps" stops early
    // and falls through to 18. A number too large for int also falls through.
    if (error == std::errc{} && stop == end && begin != end) return value;
  }
  log(fmt::format("ex-Input string was not in a correct format: \"{}\" (frame-rate threshold {})", text, index));
  return 18;
}

void MainAdsManagerController::Check_AD_performance(int index) {
  try {
    // Once promotions are off, later calls leave the switches and the last plan code as they are.
    if (PromoAdIds::Ads_Purchase) return;
    tempadorder_name = get_NetworkName(0, index);
    const std::string& code = tempadorder_name;
    // Passing a switch's own current value keeps it, so "bf" turns native off but does not turn on
    // a banner that was already off. A code that matches no branch changes nothing.
    auto set = [](bool banner, bool native, bool full_screen) {
      PromoAdIds::Check_Banner = banner;
      PromoAdIds::Check_Native = native;
      PromoAdIds::Check_FullScreen = full_screen;
    };
    // Each code names the formats that stay as they are; the others are turned off.
    if (code == "all") {
      set(false, false, false);
    } else if (code == "ads" || code == "null") {
      // The three format switches keep their values here; the early return above then blocks any
      // later plan while this stays set.
      PromoAdIds::Ads_Purchase = true;
    } else if (code == "fs") {
      set(false, false, PromoAdIds::Check_FullScreen);
    } else if (code == "nf") {
      set(false, PromoAdIds::Check_Native, PromoAdIds::Check_FullScreen);
    } else if (code == "ba") {
      set(PromoAdIds::Check_Banner, false, false);
    } else if (code == "bn") {
      set(PromoAdIds::Check_Banner, PromoAdIds::Check_Native, false);
    } else if (code == "na") {
      set(false, PromoAdIds::Check_Native, false);
    } else if (code == "bf") {
      set(PromoAdIds::Check_Banner, false, PromoAdIds::Check_FullScreen);
    } else if (code == "no") {
      set(true, true, true);
    }
    log(fmt::format("Ad plan {} \"{}\": banner {}, native {}, full screen {}, promotions {}", index, code,
                    PromoAdIds::Check_Banner, PromoAdIds::Check_Native, PromoAdIds::Check_FullScreen,
                    PromoAdIds::Ads_Purchase ? "off" : "on"));
  } catch (const std::exception& e) {
    log(std::string("ex-") + e.what());
  }
}

bool MainAdsManagerController::show_My_Inster() {
  // The result says only that loading was requested; the scene loads asynchronously on top of the
  // current one.
  if (PromoAdIds::is_ParsingDone && (PromoAdIds::fullinters_iterate || PromoAdIds::fullinters_firstload)) {
    engine().scenes().load_scene_async("FullScrenInstertitial", LoadSceneMode::Additive);
    return true;
  }
  return false;
}

void MainAdsManagerController::show_house_ad_between_panels() {
  if (!PromoAdIds::Check_FullScreen || PromoAdIds::Ads_Purchase) return;
  // Prevents a second copy, since an additive load would stack another instance of the scene.
  if (engine().scenes().find_loaded("FullScrenInstertitial")) return;  // already on screen
  show_My_Inster();
}

}  // namespace offroad
