#pragma once
namespace offroad {
class TypeRegistry;
// The ad facade's type (abstract: scenes hold an implementation) and its operations.
void register_ads_components(TypeRegistry& registry);
}  // namespace offroad
