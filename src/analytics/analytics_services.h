#pragma once
// Setting up and closing the analytics of one run, for the app.
//
//   install_analytics_services(engine);   // after the PrefsStore service, before the first scene
//   ...
//   flush_analytics_services(engine);     // on application pause
//   shutdown_analytics_services(engine);  // on quit, before the services go
//
// install creates the event store (analytics.db in the engine's persistent data folder),
// the game and the app analytics services from the "analytics" settings, registers all
// three in engine.services() (AnalyticsEventStore, GameAnalyticsService,
// AppAnalyticsService) and binds the static facade to them and to the PrefsStore.
// Automation's "expect-event game|app NAME" reads
// engine.services().get<AnalyticsEventStore>()->has_event(service, name).
namespace offroad {

class Engine;

void install_analytics_services(Engine& engine);
// Writes every event accepted so far to analytics.db (waits for it).
void flush_analytics_services(Engine& engine);
// Unbinds the facade, then stops both services and the store, writing every accepted event.
// The ad SDK's threads must be stopped first (they may still send design events).
void shutdown_analytics_services(Engine& engine);

}  // namespace offroad
