#pragma once
namespace offroad {
class TypeRegistry;
// Registers the remote configuration's component types (PromoConfigReader).
void register_remoteconfig_components(TypeRegistry& registry);
}  // namespace offroad
