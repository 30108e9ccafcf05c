/*
 * Takes a stored consent answer through to running data collection in delayed steps. Both entry
 * points schedule AnalyticsInit, which requests a dependency check, and OnDependenciesChecked
 * decides whether InitializeAnalytics follows. The two flags set at the end are static, so they
 * outlive the component and hold for the whole process until reset.
 */
#include "analytics/analytics_bootstrap.h"

#include <fmt/format.h>

#include "platform/analytics_sdk/app_analytics_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "progress/game_prefs.h"
#include "progress/pref_keys.h"
#include "remoteconfig/promo_ad_ids.h"

namespace offroad {

void AnalyticsBootstrap::reset() { analyticsInitialized = false; }

void AnalyticsBootstrap::start() {
  // No preference store counts as no consent, and so does a missing key, because the read defaults
  // to 0.
  const PrefsStore* prefs = progress::store(engine());
  if (prefs && prefs->get_int(keys::GDPRConsentAd, 0) == 1)
    invoke([this] { AnalyticsInit(); }, kStartDelaySeconds, "AnalyticsInit");
  else
    log("GG >> accept Privacy Policy for data collection");
}

void AnalyticsBootstrap::AnalyticsInit_External() {
  invoke([this] { AnalyticsInit(); }, kStartDelaySeconds, "AnalyticsInit");
}

void AnalyticsBootstrap::AnalyticsInit() {
  AppAnalyticsService* app = engine().services().get<AppAnalyticsService>();
  // A missing service goes through the same handler as a failed check, so dependencyStatus and the
  // console line still record the outcome.
  if (!app) {
    OnDependenciesChecked(DependencyStatus::UnavailableMissing);  // no service in this run
    return;
  }
  // The answer arrives on a worker thread; the engine's queue brings it back to the game
  // thread, and the handle skips it if this component is gone by then.
  Handle<AnalyticsBootstrap> self(this);
  app->check_and_fix_dependencies_async(engine().main_thread(), [self](DependencyStatus status) {
    if (AnalyticsBootstrap* bootstrap = self.get()) bootstrap->OnDependenciesChecked(status);
  });
}

void AnalyticsBootstrap::OnDependenciesChecked(DependencyStatus status) {
  // Stored before the branch, so the field shows the answer for a refusal as well as for a
  // success.
  dependencyStatus = static_cast<std::int32_t>(status);
  if (status == DependencyStatus::Available)
    InitializeAnalytics();
  else
    log(fmt::format("Could not resolve all app analytics dependencies: {}", dependency_status_name(status)));
}

void AnalyticsBootstrap::InitializeAnalytics() {
  log("Enabling data collection.");
  if (AppAnalyticsService* app = engine().services().get<AppAnalyticsService>())
    app->set_analytics_collection_enabled(true);
  analyticsInitialized = true;
  PromoAdIds::Check_Analytics = true;
}

}  // namespace offroad
