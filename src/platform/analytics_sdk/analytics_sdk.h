#pragma once
// The analytics platform area: the local event store (analytics.db), the game analytics
// service, the app analytics service and the optional uploader.
//
// Setting up a run (the app does this once, before the first scene):
//
//   AnalyticsSettings s = AnalyticsSettings::from(engine.settings(), data_dir, version);
//   auto& store = services.add(AnalyticsEventStore::open(s.store));
//   auto& game = services.add(std::make_unique<GameAnalyticsService>(store, GameAnalyticsSettings{version}));
//   auto& app = services.add(std::make_unique<AppAnalyticsService>(store, s.app));
//
// On application pause: store.flush(). On quit: game.shutdown(), app.shutdown(),
// store.shutdown() (the destructors do the same).
#include "platform/analytics_sdk/analytics_event_store.h"
#include "platform/analytics_sdk/analytics_settings.h"
#include "platform/analytics_sdk/app_analytics_service.h"
#include "platform/analytics_sdk/dependency_status.h"
#include "platform/analytics_sdk/event_database.h"
#include "platform/analytics_sdk/event_uploader.h"
#include "platform/analytics_sdk/game_analytics_service.h"
#include "platform/analytics_sdk/recorded_event.h"
