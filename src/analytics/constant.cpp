/*
 * Turns calls about levels, purchases and resources into event names and sends them to the game
 * service, the app service or both. The local helpers look up the service on each call and drop
 * the event when none is bound, so callers need no check of their own. Level events reach the two
 * services in different shapes: split into parts for the game service, and as one joined name for
 * the app service.
 */
#include "analytics/constant.h"

#include <fmt/format.h>

#include "analytics/analytics_bootstrap.h"
#include "analytics/custom_analytics.h"
#include "platform/analytics_sdk/app_analytics_service.h"
#include "platform/core/log.h"

namespace offroad {

namespace {

// The pointer is read once into a local, so the test and the call use the same value even if the
// binding changes in between.
void design(const std::string& name) {
  if (GameAnalyticsService* game = CustomAnalytics::game_service()) game->design_event(name);
}

void app_event(const std::string& name) {
  if (AppAnalyticsService* app = CustomAnalytics::app_service()) app->log_event(name);
}

void progression(ProgressionStatus status, const std::string& first, const std::string& second) {
  if (GameAnalyticsService* game = CustomAnalytics::game_service()) game->progression_event(status, first, second);
}

void resource(ResourceFlowType flow, const std::string& currency, float amount, const std::string& itemType,
              const std::string& itemId) {
  if (GameAnalyticsService* game = CustomAnalytics::game_service())
    game->resource_event(flow, currency, amount, itemType, itemId);
}

}  // namespace

void Constant::LogDesignEvent(const std::string& eventName) {
  log(fmt::format("event Is:: {}", eventName));
  design(eventName);
  // Relaxed order is enough because no other data is read on the strength of this flag; a thread
  // that sees it late merely skips the app copy of one event.
  if (AnalyticsBootstrap::analyticsInitialized.load(std::memory_order_relaxed)) app_event(eventName);
}

// Unlike LogDesignEvent, this sends the app event without looking at the analyticsInitialized
// flag.
void Constant::LogEvent(const std::string& Message) {
  design(Message);
  app_event(Message);
}

void Constant::DesignEvent(const std::string& str) { design(str); }

void Constant::AppAnalyticsEvent(const std::string& str) { app_event(str); }

void Constant::OpenShopEventLog() {
  design("OpenShop");
  app_event("OpenShop");
}

// With GameMode "Snow" and level 3, the game service gets "_Snow" and "Level_3", while the app
// service and the console get "LevelStarted_Snow_Level_3".
void Constant::MissionOrLevelStartedEventLog(const std::string& GameMode, int LevelNumber) {
  progression(ProgressionStatus::Start, "_" + GameMode, fmt::format("Level_{}", LevelNumber));
  const std::string name = fmt::format("LevelStarted_{}_Level_{}", GameMode, LevelNumber);
  app_event(name);
  log("GG >>" + name);
}

void Constant::MissionOrLevelFailEventLog(const std::string& GameMode, int LevelNumber) {
  progression(ProgressionStatus::Fail, "_" + GameMode, fmt::format("Level_{}", LevelNumber));
  const std::string name = fmt::format("LevelFail_{}_Level_{}", GameMode, LevelNumber);
  app_event(name);
  log("GG >>" + name);
}

void Constant::MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber) {
  // The completed event's second string has a leading underscore; start and fail have none.
  progression(ProgressionStatus::Complete, "_" + GameMode, fmt::format("_Level_{}", LevelNumber));
  // The app name keeps the pattern of the other two: "Snow" and 3 give
  // "LevelComplete_Snow_Level_3".
  const std::string name = fmt::format("LevelComplete_{}_Level_{}", GameMode, LevelNumber);
  app_event(name);
  log("GG >>" + name);
}

void Constant::ItemPurchaseEventLog(const std::string& ItemName, int ItemPrice) {
  // A purchase is a sink because coins leave the player. The float holds whole prices exactly up
  // to 16777216.
  resource(ResourceFlowType::Sink, "_Coins_", static_cast<float>(ItemPrice), ItemName, "");
  // No separator stands before the number: "Winch" at 500 gives "Item_Winch_Price500".
  app_event(fmt::format("Item_{}_Price{}", ItemName, ItemPrice));
}

void Constant::LogResourceEvent(ResourceFlowType flowType, const std::string& currency, float amount,
                                const std::string& itemType, const std::string& itemId) {
  log(fmt::format("resource:: {}::{}:{}:{}:{}", resource_flow_name(flowType), currency, amount, itemType, itemId));
  resource(flowType, currency, amount, itemType, itemId);
}

// The direction comes from isAdd alone; the amount is passed on with whatever sign it has. This
// overload writes no console line.
void Constant::LogResourceEvent(bool isAdd, float Ammount, const std::string& ItemType) {
  resource(isAdd ? ResourceFlowType::Source : ResourceFlowType::Sink, "Coins", Ammount, ItemType, "");
}

}  // namespace offroad
