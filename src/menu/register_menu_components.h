#pragma once
namespace offroad {
class TypeRegistry;
// The first scene (consent, splash, start-up) and the main menu.
void register_menu_components(TypeRegistry& registry);
}  // namespace offroad
