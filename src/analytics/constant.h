#pragma once
// The second half of the analytics facade: short event helpers that feed one or both
// services through the binding of CustomAnalytics. None is guarded.
//
// LogDesignEvent may be called from any thread (the ad telemetry reaches it from the ad
// SDK's threads): it only reads the AnalyticsBootstrap::analyticsInitialized flag and calls
// the services, which are safe from any thread.
#include <string>

#include "platform/analytics_sdk/game_analytics_service.h"

namespace offroad {

struct Constant {
  Constant() = delete;

  // "event Is:: " + name; a design event; the app event too once analytics collection is on.
  static void LogDesignEvent(const std::string& eventName);
  // A design event and an app event (always).
  static void LogEvent(const std::string& Message);
  static void DesignEvent(const std::string& str);
  static void AppAnalyticsEvent(const std::string& str);
  static void OpenShopEventLog();
  static void MissionOrLevelStartedEventLog(const std::string& GameMode, int LevelNumber);
  static void MissionOrLevelFailEventLog(const std::string& GameMode, int LevelNumber);
  static void MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber);
  static void ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice);
  static void LogResourceEvent(ResourceFlowType flowType, const std::string& currency, float amount,
                               const std::string& itemType, const std::string& itemId);
  static void LogResourceEvent(bool isAdd, float Ammount, const std::string& ItemType);
};

}  // namespace offroad
