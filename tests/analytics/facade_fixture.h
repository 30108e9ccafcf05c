/*
 * Base fixture that gives each test a fresh facade. The constructor clears the static state,
 * initializes the game service and then binds the facade to the fixture's own members; the
 * destructor unbinds it, so no static pointer outlives them. Tests read results back through
 * events_of(), names_of(), field() and lines().
 */
#pragma once
// The analytics facade bound to real services (events kept in memory) and a memory-only
// preference store, with the console captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/analytics.h"
#include "platform/analytics_sdk/analytics_sdk.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "remoteconfig/promo_ad_ids.h"

namespace offroad::test::analytics {

class FacadeTest : public ::testing::Test {
 protected:
  FacadeTest() {
    capture.set_forward(false);
    CustomAnalytics::reset();
    AnalyticsBootstrap::reset();
    PromoAdIds::reset();
    game.initialize();
    CustomAnalytics::bind(&game, &app, &prefs);
  }
  ~FacadeTest() override {
    CustomAnalytics::unbind();
    AnalyticsBootstrap::reset();
    PromoAdIds::reset();
  }

  std::vector<RecordedEvent> events_of(std::string_view service) {
    EventQuery query;
    query.service = std::string(service);
    auto all = store.events(query);
    // The constructor's initialize() records an init event, which would otherwise shift the
    // indexes and counts in the tests.
    std::erase_if(all, [](const RecordedEvent& e) { return e.kind == kInitKind; });
    return all;
  }
  std::vector<std::string> names_of(std::string_view service) {
    std::vector<std::string> names;
    for (const auto& e : events_of(service)) names.push_back(e.name);
    return names;
  }
  static std::string field(const RecordedEvent& e, std::string_view key) {
    for (const EventField& f : e.fields)
      if (f.key == key) {
        if (const auto* s = std::get_if<std::string>(&f.value)) return *s;
        if (const auto* d = std::get_if<double>(&f.value)) return fmt::format("{}", *d);
        return fmt::format("{}", std::get<std::int64_t>(f.value));
      }
    return "<none>";
  }
  const std::vector<std::string>& lines() const { return capture.lines(); }

  // Declared before the services built on it, so it is destroyed after them.
  AnalyticsEventStore store{EventStoreSettings{}};
  GameAnalyticsService game{store};
  AppAnalyticsService app{store};
  PrefsStore prefs;
  LogCapture capture;
};

}  // namespace offroad::test::analytics
