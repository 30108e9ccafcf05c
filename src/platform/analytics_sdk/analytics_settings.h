#pragma once
// How the analytics services are set up, read from the application settings:
//
//   "analytics": {
//     "collector_url": "https://collector.example/v1/events",  // absent: nothing is uploaded
//     "keep_sessions": 50,            // older sessions are pruned from analytics.db at start
//     "max_megabytes": 32,            // analytics.db's cap: the oldest events make room
//     "write_interval_seconds": 0.25, // how long an event may wait before it is written
//     "write_batch": 512,             // a write starts early once this many are waiting
//     "upload": {"batch": 100, "timeout_seconds": 10,
//                "initial_backoff_seconds": 2, "max_backoff_seconds": 300},
//     "app": {"dependency_check_seconds": 0.05, "dependency_status": "Available"}
//   }
//
// "app.dependency_status" forces the answer of the app service's dependency check (test
// runs that play an unavailable service); without it the service checks itself.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/analytics_sdk/dependency_status.h"

namespace offroad {

class Settings;

struct UploadSettings {
  std::string collector_url;  // http:// or https://; empty: no upload
  int batch = 100;            // events per POST
  double timeout_seconds = 10;
  double initial_backoff_seconds = 2;
  double max_backoff_seconds = 300;
};

struct EventStoreSettings {
  std::filesystem::path data_dir;  // empty: keep events in memory only
  std::string app_version;
  int keep_sessions = 50;
  std::size_t max_bytes = 32 * 1024 * 1024;  // analytics.db never grows past this
  double write_interval_seconds = 0.25;
  int write_batch = 512;
  std::size_t memory_limit = 1'000'000;  // events of this session kept in memory for queries
  UploadSettings upload;
};

struct AppAnalyticsSettings {
  double dependency_check_seconds = 0.05;
  std::optional<DependencyStatus> dependency_status;  // forced answer
};

struct AnalyticsSettings {
  EventStoreSettings store;
  AppAnalyticsSettings app;

  // From the "analytics" settings; the data folder and version come from the application.
  static AnalyticsSettings from(const Settings& settings, const std::filesystem::path& data_dir,
                                const std::string& app_version);
};

}  // namespace offroad
