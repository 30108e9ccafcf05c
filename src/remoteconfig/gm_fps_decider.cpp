/*
 * Averages the frame rate over count_wait samples, turns it into a band and passes the band's
 * index to MainAdsManagerController. FPS() does the measuring, then uses the stored first
 * measurement if there is one, or else stores and reports its own. average_val serves first as the
 * running sum, then as the average, and finally as the value decider_fps acts on, so it must not
 * be read as a frame rate before sampling ends.
 */
#include "remoteconfig/gm_fps_decider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/analytics_sdk/app_analytics_service.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"
#include "remoteconfig/main_ads_manager_controller.h"
#include "remoteconfig/promo_ad_ids.h"

namespace offroad {
namespace {
constexpr std::string_view stored_fps_key = keys::GM_FPS_D;
}

void GM_FPS_Decider::start() {
  average_val = 0;
  start_sequence(FPS());
}

// The two lowest limits are exclusive and the others inclusive. With thresholds 10, 20, 30, 40 and
// 50, a rate of 20 falls in band 1, 30 also in band 1, and 31 in band 2. If the list is missing,
// every threshold reads 18: 17 gives -1, 18 gives 1 and 19 gives 4.
int GM_FPS_Decider::band_of(int a) {
  // Thresholds are read afresh at every test, in this order; the first that holds wins.
  if (a < MainAdsManagerController::get_FPSValue(0)) return -1;
  if (a < MainAdsManagerController::get_FPSValue(1)) return 0;
  if (a <= MainAdsManagerController::get_FPSValue(2)) return 1;
  if (a <= MainAdsManagerController::get_FPSValue(3)) return 2;
  if (a <= MainAdsManagerController::get_FPSValue(4)) return 3;
  return 4;
}

std::string_view GM_FPS_Decider::first_run_event(int band) {
  switch (band) {
    case 0: return "APPQUIT_VSM";
    case 1: return "APPQUIT_SM";
    case 2: return "APPQUIT_MM";
    case 3: return "APPQUIT_HH";
    case 4: return "APPQUIT_VHH";
    default: return "APPQUIT_Quit";
  }
}

Sequence GM_FPS_Decider::FPS() {
  for (int sample = 0; sample < count_wait; ++sample) {
    const std::int64_t frames_before = time().frame_count;
    const double real_before = time().realtime_since_startup;
    co_await wait_seconds(frequency);  // game time: a paused game holds the sampling
    // The wait runs on game time but the rate needs real time, so the elapsed real time is
    // measured: 31 frames in 1.02 seconds add 30. A sample with no elapsed real time adds nothing
    // yet still counts in the divisor.
    const double real_seconds = time().realtime_since_startup - real_before;
    const double frames = static_cast<double>(time().frame_count - frames_before);
    // Halves round to even (the default rounding mode).
    if (real_seconds > 0) average_val += static_cast<std::int32_t>(std::nearbyint(frames / real_seconds));
  }
  // Integer division drops the fraction: a sum of 599 over 10 samples gives 59.
  if (count_wait > 0) average_val /= count_wait;
  log(fmt::format("GG >> Average FPS_val :{}", average_val));

  // Zero doubles as "nothing stored", so a measured average of 0 leaves the next run measuring as
  // if it were the first.
  const int stored = progress::get_int(engine(), stored_fps_key, 0);
  if (stored != 0) {
    // An earlier run measured this device: decide on that, unless this run is hopeless.
    if (average_val < MainAdsManagerController::get_FPSValue(0)) co_return;
    average_val = stored;
    decider_fps();
    co_return;
  }
  // Stored whether or not analytics are on; later runs then take the branch above and send no
  // event.
  progress::set_int(engine(), stored_fps_key, average_val);
  if (PromoAdIds::Check_Analytics) {
    std::string_view event = first_run_event(band_of(average_val));
    log(fmt::format("GG >> {}", event));
    try {
      if (auto* app = engine().services().get<AppAnalyticsService>()) app->log_event(event);
    } catch (const std::exception& e) {
      // A failure while reporting is only logged, so the ad plan below is still applied.
      log(std::string("ex-") + e.what());
    }
  }
  decider_fps();
}

void GM_FPS_Decider::decider_fps() { apply_band(band_of(average_val)); }

void GM_FPS_Decider::apply_band(int band) {
  switch (band) {
    case 0: on_veryLow(); break;
    case 1: on_Low(); break;
    case 2: on_Medium(); break;
    case 3: on_High(); break;
    case 4: on_veryHigh(); break;
    default: break;  // below every threshold: no plan
  }
}

namespace {
void check_performance(int index) {
  // The handle is empty before the controller's start() and after its on_destroy(), so the band is
  // then dropped with a log line.
  MainAdsManagerController* controller = MainAdsManagerController::instance.get();
  if (!controller) {
    log("ex-Object reference not set to an instance of an object (no MainAdsManagerController is live)");
    return;
  }
  controller->Check_AD_performance(index);
}
}  // namespace

void GM_FPS_Decider::on_veryLow() { check_performance(0); }
void GM_FPS_Decider::on_Low() { check_performance(1); }
void GM_FPS_Decider::on_Medium() { check_performance(2); }
void GM_FPS_Decider::on_High() { check_performance(3); }
void GM_FPS_Decider::on_veryHigh() { check_performance(4); }

// Works from the preference alone, without waiting for samples and without touching average_val.
void GM_FPS_Decider::FPS_checking() {
  const int stored = progress::get_int(engine(), stored_fps_key, 0);
  if (stored == 0) return;
  int band = band_of(stored);
  if (band >= 0) check_performance(band);
}

}  // namespace offroad
