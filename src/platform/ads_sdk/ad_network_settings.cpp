/*
 * Builds an AdNetworkSettings value from the engine's settings, starting from the struct's own
 * defaults and clamping the numbers it reads, apart from the seed, to a fixed range. The order in
 * from() matters: the default unit behaviour is read before the units, since each unit starts as a
 * copy of it. Afterwards behaviour_of() picks between the two for a given unit.
 */
#include "platform/ads_sdk/ad_network_settings.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/settings.h"

namespace offroad {
namespace {

// Takes the fallback by value and overwrites just the fields that are present with the right type.
// With a default of fill 1.0, latency 300 and jitter 200, a unit {"fill": 0.0, "latency_ms": 50}
// ends up as 0.0, 50 and 200. The times must be JSON integers: 50.0 is ignored.
AdUnitBehaviour read_behaviour(const nlohmann::json& j, AdUnitBehaviour b) {
  if (!j.is_object()) return b;
  if (auto it = j.find("fill"); it != j.end() && it->is_number()) b.fill = std::clamp(it->get<double>(), 0.0, 1.0);
  if (auto it = j.find("latency_ms"); it != j.end() && it->is_number_integer())
    b.latency_ms = std::clamp(it->get<int>(), 0, 600000);
  if (auto it = j.find("jitter_ms"); it != j.end() && it->is_number_integer())
    b.jitter_ms = std::clamp(it->get<int>(), 0, 600000);
  return b;
}

}  // namespace

AdapterStatusMap default_adapters() {
  return {{"com.offroad.ads.MobileAds", {AdapterState::Ready, "Ready", 0}},
          {"com.offroad.ads.mediation.HouseAdsAdapter", {AdapterState::Ready, "Ready", 0}}};
}

// The result refers into this object, so it must not outlive the settings or a change to the
// unit's entry.
const AdUnitBehaviour& AdNetworkSettings::behaviour_of(const std::string& unit_id) const {
  auto it = units.find(unit_id);
  return it == units.end() ? default_behaviour : it->second;
}

AdNetworkSettings AdNetworkSettings::from(const Settings& settings) {
  AdNetworkSettings s;
  s.seed = settings.get<uint64_t>("ads.network.seed", s.seed);
  s.server_url = settings.get_string("ads.network.server_url", "");
  s.lockstep = settings.get<bool>("ads.network.lockstep", s.lockstep);
  s.init_latency_ms = std::clamp(settings.get<int>("ads.network.init_latency_ms", s.init_latency_ms), 0, 600000);
  s.interstitial_countdown_seconds =
      std::clamp(settings.get<double>("ads.network.interstitial_countdown_seconds", s.interstitial_countdown_seconds), 0.0, 120.0);
  s.rewarded_countdown_seconds =
      std::clamp(settings.get<double>("ads.network.rewarded_countdown_seconds", s.rewarded_countdown_seconds), 0.0, 120.0);
  s.request_timeout_ms = std::clamp(settings.get<int>("ads.network.request_timeout_ms", s.request_timeout_ms), 100, 120000);
  // Between 1 KiB and 64 MiB.
  s.max_creative_bytes = std::clamp<int64_t>(settings.get<int64_t>("ads.network.max_creative_bytes", s.max_creative_bytes),
                                             1024, int64_t{64} << 20);
  if (const nlohmann::json* d = settings.find("ads.network.default")) s.default_behaviour = read_behaviour(*d, s.default_behaviour);
  if (const nlohmann::json* units = settings.find("ads.network.units"); units && units->is_object())
    for (auto it = units->begin(); it != units->end(); ++it) s.units[it.key()] = read_behaviour(it.value(), s.default_behaviour);

  const nlohmann::json* adapters = settings.find("ads.network.adapters");
  // An array replaces the default adapters entirely, so an empty one gives an empty report.
  if (adapters && adapters->is_array()) {
    for (const auto& a : *adapters) {
      if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
        log_warning("Ads SDK: an adapter in ads.network.adapters has no name; skipped");
        continue;
      }
      // value() throws when a key exists with another type, such as a number for "state". The
      // entry is appended last, so a bad one leaves nothing half-read behind.
      try {
        AdapterStatus status;
        // The match is exact: "ready" counts as NotReady.
        status.state = a.value("state", std::string("Ready")) == "Ready" ? AdapterState::Ready : AdapterState::NotReady;
        status.description = a.value("description", std::string(status.state == AdapterState::Ready ? "Ready" : "Timeout"));
        status.latency_ms = std::clamp(a.value("latency_ms", 0), 0, 600000);
        s.adapters.emplace_back(a["name"].get<std::string>(), status);
      } catch (const nlohmann::json::exception& e) {
        log_warning(fmt::format("Ads SDK: adapter entry skipped: {}", e.what()));
      }
    }
  } else {
    s.adapters = default_adapters();
  }
  return s;
}

}  // namespace offroad
