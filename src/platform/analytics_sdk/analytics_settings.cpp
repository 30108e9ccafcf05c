/*
 * Builds the analytics configuration from the application settings and converts dependency
 * statuses to and from text. AnalyticsSettings::from starts with a default-constructed result and
 * passes that object's own values as fallbacks, so the defaults live in the header's structs. The
 * two helpers replace an out-of-range number with its fallback and log a warning, so a bad setting
 * does not stop the setup. A forced dependency status goes through parse_dependency_status, and an
 * unrecognised one leaves the field empty.
 */
#include "platform/analytics_sdk/analytics_settings.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/settings.h"

namespace offroad {

namespace {

// Indexed by the numeric value of DependencyStatus, so the order must match the enum's codes 0 to
// 7.
constexpr std::array<std::string_view, 8> status_names = {
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdateRequired", "UnavailableUpdating", "UnavailableOther"};

// A positive number from the settings, or the fallback (logged) when it is not one.
double positive(const Settings& settings, std::string_view key, double fallback) {
  const double value = settings.get<double>(key, fallback);
  // NaN fails both comparisons and so takes the fallback too; the upper bound shuts out infinity
  // and keeps the later conversion of megabytes to bytes within a 64-bit size.
  if (value > 0 && value < 1e9) return value;
  log_warning(fmt::format("Analytics: setting {} must be a positive number; using {}", key, fallback));
  return fallback;
}

int positive_int(const Settings& settings, std::string_view key, int fallback) {
  const int value = settings.get<int>(key, fallback);
  if (value > 0) return value;
  log_warning(fmt::format("Analytics: setting {} must be a positive whole number; using {}", key, fallback));
  return fallback;
}

}  // namespace

std::string_view dependency_status_name(DependencyStatus status) {
  // A negative value becomes a huge index here, so the single upper bound check covers both ends.
  const auto index = static_cast<std::size_t>(status);
  return index < status_names.size() ? status_names[index] : "Unknown";
}

std::optional<DependencyStatus> parse_dependency_status(std::string_view text) {
  for (std::size_t i = 0; i < status_names.size(); ++i)
    if (status_names[i] == text) return static_cast<DependencyStatus>(i);
  int code = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  // The whole text must be a number within the table: "7" gives UnavailableOther, while "7x", "8"
  // and an empty text give nullopt.
  if (error == std::errc() && end == text.data() + text.size() && code >= 0 && code < static_cast<int>(status_names.size()))
    return static_cast<DependencyStatus>(code);
  return std::nullopt;
}

AnalyticsSettings AnalyticsSettings::from(const Settings& settings, const std::filesystem::path& data_dir,
                                          const std::string& app_version) {
  AnalyticsSettings out;
  EventStoreSettings& store = out.store;
  store.data_dir = data_dir;
  store.app_version = app_version;
  store.keep_sessions = positive_int(settings, "analytics.keep_sessions", store.keep_sessions);
  // The setting is in megabytes and the field in bytes. The default 33554432 becomes the fallback
  // 32 and is multiplied back; a fraction works as well, 0.5 giving 524288 bytes.
  store.max_bytes = static_cast<std::size_t>(
      positive(settings, "analytics.max_megabytes", static_cast<double>(store.max_bytes) / (1024 * 1024)) * 1024 * 1024);
  store.write_interval_seconds = positive(settings, "analytics.write_interval_seconds", store.write_interval_seconds);
  store.write_batch = positive_int(settings, "analytics.write_batch", store.write_batch);

  UploadSettings& upload = store.upload;
  upload.collector_url = settings.get_string("analytics.collector_url");
  upload.batch = positive_int(settings, "analytics.upload.batch", upload.batch);
  upload.timeout_seconds = positive(settings, "analytics.upload.timeout_seconds", upload.timeout_seconds);
  upload.initial_backoff_seconds =
      positive(settings, "analytics.upload.initial_backoff_seconds", upload.initial_backoff_seconds);
  upload.max_backoff_seconds = positive(settings, "analytics.upload.max_backoff_seconds", upload.max_backoff_seconds);

  // Zero is a valid delay here, which is why positive() is not used.
  out.app.dependency_check_seconds = settings.get<double>("analytics.app.dependency_check_seconds", 0.05);
  // The range test is negated as a whole so that NaN also ends up at 0.05.
  if (!(out.app.dependency_check_seconds >= 0 && out.app.dependency_check_seconds < 60))
    out.app.dependency_check_seconds = 0.05;
  if (const auto* forced = settings.find("analytics.app.dependency_status")) {
    // A value that is not a string is turned into its JSON text, so a bare 7 is parsed like "7".
    std::string text = forced->is_string() ? forced->get<std::string>() : forced->dump();
    out.app.dependency_status = parse_dependency_status(text);
    if (!out.app.dependency_status)
      log_warning(fmt::format("Analytics: analytics.app.dependency_status \"{}\" is not a status; the service checks itself", text));
  }
  return out;
}

}  // namespace offroad
