#pragma once
// Switches the app analytics service on after the player's consent.
//
// On start: with the preference "GDPRConsentAd" = 1 it schedules AnalyticsInit 4 s of game
// time later; otherwise it waits for the consent screen to call AnalyticsInit_External.
// AnalyticsInit asks the app analytics service of its engine to check its dependencies;
// the answer comes back on the main thread (the engine's main-thread queue). Available (0)
// runs InitializeAnalytics, which enables collection and sets analyticsInitialized and
// PromoAdIds::Check_Analytics; any other answer leaves analytics off for the run.
#include <atomic>
#include <cstdint>

#include "platform/analytics_sdk/dependency_status.h"
#include "platform/core/component.h"

namespace offroad {

class AnalyticsBootstrap : public Component {
 public:
  // The last dependency-check answer; 7 (unavailable for another reason) until one comes.
  std::int32_t dependencyStatus = 7;
  // True once collection is switched on; read from any thread (LogDesignEvent).
  static inline std::atomic<bool> analyticsInitialized{false};

  void start() override;
  void AnalyticsInit_External();
  void AnalyticsInit();
  void InitializeAnalytics();

  // Back to a fresh start of the application (tests).
  static void reset();

  static constexpr float kStartDelaySeconds = 4.f;

 private:
  void OnDependenciesChecked(DependencyStatus status);
};

}  // namespace offroad
