#pragma once
namespace offroad {
class TypeRegistry;
// The daily rewards, free coins, settings and audio components of the menus (and the
// calendar they build on).
void register_rewards_settings_components(TypeRegistry& registry);
}  // namespace offroad
