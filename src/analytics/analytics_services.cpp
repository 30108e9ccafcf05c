/*
 * Builds the event store and the two services that write into it, and takes them down in the
 * opposite order.
 */
#include "analytics/analytics_services.h"

#include "analytics/custom_analytics.h"
#include "platform/analytics_sdk/analytics_sdk.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs_store.h"

namespace offroad {

void install_analytics_services(Engine& engine) {
  Services& services = engine.services();
  const Application& app = engine.app();
  const AnalyticsSettings settings = AnalyticsSettings::from(engine.settings(), app.persistent_data_path, app.version);
  // The store comes first because both services are constructed with a reference to it.
  auto& store = services.add(AnalyticsEventStore::open(settings.store));
  auto& game = services.add(std::make_unique<GameAnalyticsService>(store, GameAnalyticsSettings{app.version}));
  auto& app_service = services.add(std::make_unique<AppAnalyticsService>(store, settings.app));
  // Binding comes last, so the facade is handed only finished services.
  CustomAnalytics::bind(&game, &app_service, services.get<PrefsStore>());
}

void flush_analytics_services(Engine& engine) {
  if (auto* store = engine.services().get<AnalyticsEventStore>()) store->flush();
}

void shutdown_analytics_services(Engine& engine) {
  Services& services = engine.services();
  // The facade is static and shared by every engine, so it is unbound only if it still points at
  // this engine's service; a binding to another engine stays.
  if (services.get<GameAnalyticsService>() == CustomAnalytics::game_service()) CustomAnalytics::unbind();
  if (auto* game = services.get<GameAnalyticsService>()) game->shutdown();
  if (auto* app = services.get<AppAnalyticsService>()) app->shutdown();
  // The store closes last because the services above write into it.
  if (auto* store = services.get<AnalyticsEventStore>()) store->shutdown();
}

}  // namespace offroad
