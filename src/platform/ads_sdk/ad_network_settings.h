#pragma once
// How the local ad network behaves, from the "ads.network" settings:
//
//   "network": {
//     "seed": 7,                      fills and latencies are a pure function of the seed,
//                                     the ad unit and the request's number for that unit
//     "server_url": "",               empty: creatives from assets/ads; else an ad server
//                                     (`offroad ads serve DIR`) serving inventory.json and PNGs
//     "lockstep": true,               the network's clock follows the game's frames and every
//                                     event that is due is raised before the frame ends
//                                     (deterministic runs); false: the wall clock, free running
//     "init_latency_ms": 250,
//     "adapters": [{"name": "...", "state": "Ready", "description": "...", "latency_ms": 40}],
//     "default": {"fill": 1.0, "latency_ms": 300, "jitter_ms": 200},
//     "units": {"<ad unit id>": {"fill": 0.0, "latency_ms": 50}},
//     "interstitial_countdown_seconds": 5, "rewarded_countdown_seconds": 15,
//     "request_timeout_ms": 5000, "max_creative_bytes": 4194304
//   }
#include <cstdint>
#include <map>
#include <string>

#include "platform/ads_sdk/ad_types.h"

namespace offroad {

class Settings;

struct AdUnitBehaviour {
  double fill = 1.0;       // chance that a request of this unit fills, 0..1
  int latency_ms = 300;    // time from the request to its answer
  int jitter_ms = 0;       // plus up to this much, drawn from the seed
};

struct AdNetworkSettings {
  uint64_t seed = 1;
  std::string server_url;
  bool lockstep = true;
  int init_latency_ms = 250;
  AdapterStatusMap adapters;
  AdUnitBehaviour default_behaviour;
  std::map<std::string, AdUnitBehaviour> units;
  double interstitial_countdown_seconds = 5;
  double rewarded_countdown_seconds = 15;
  int request_timeout_ms = 5000;
  int64_t max_creative_bytes = 4 << 20;

  const AdUnitBehaviour& behaviour_of(const std::string& unit_id) const;

  // Reads "ads.network"; missing or malformed values keep their defaults (logged).
  static AdNetworkSettings from(const Settings& settings);
};

// The default adapter report: the network's own adapter and the house-ads adapter, ready.
AdapterStatusMap default_adapters();

}  // namespace offroad
