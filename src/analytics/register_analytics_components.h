#pragma once
namespace offroad {

class TypeRegistry;

// CustomAnalytics and AnalyticsBootstrap with their fields and operations.
void register_analytics_components(TypeRegistry& registry);

}  // namespace offroad
