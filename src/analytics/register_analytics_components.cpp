/*
 * Makes the two analytics components known to the type registry under their text names, with the
 * operations that can be called by name.
 */
#include "analytics/register_analytics_components.h"

#include <string>

#include "analytics/analytics_bootstrap.h"
#include "analytics/custom_analytics.h"
#include "platform/core/type_registry.h"

namespace offroad {

// The lambdas adapt static functions to a registry that passes an object, which they ignore.
// Registered names are plain strings, so renaming a method in C++ leaves them unchanged.
void register_analytics_components(TypeRegistry& registry) {
  // The one-argument static operations, so buttons and scripts can send events by name.
  registry.add<CustomAnalytics>("CustomAnalytics")
      .operation_fn<std::string>("logDesignEvent", [](CustomAnalytics&, std::string name) { CustomAnalytics::logDesignEvent(name); })
      .operation_fn<std::string>("logNotificationOpened",
                                 [](CustomAnalytics&, std::string level) { CustomAnalytics::logNotificationOpened(level); })
      .operation_fn<std::string>("Analytics_DesignEvent",
                                 [](CustomAnalytics&, std::string name) { CustomAnalytics::Analytics_DesignEvent(name); });

  // Each operation is an entry point of its own: AnalyticsInit called by name skips the delay, and
  // InitializeAnalytics skips the dependency check too.
  registry.add<AnalyticsBootstrap>("AnalyticsBootstrap")
      .field("dependencyStatus", &AnalyticsBootstrap::dependencyStatus)
      .operation("AnalyticsInit_External", &AnalyticsBootstrap::AnalyticsInit_External)
      .operation("AnalyticsInit", &AnalyticsBootstrap::AnalyticsInit)
      .operation("InitializeAnalytics", &AnalyticsBootstrap::InitializeAnalytics);
}

}  // namespace offroad
