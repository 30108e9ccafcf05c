/*
 * Finds components' operations by name through their type information, and the ad manager's object
 * by its path.
 */
#include "menu/menu_support.h"

namespace offroad {

bool call_operation_on(Engine& engine, GameObject* object, std::string_view operation) {
  if (!object) return false;
  for (const auto& c : object->components()) {
    const TypeInfo* type = c->type();
    if (!type || !type->find_operation(operation)) continue;
    std::string error;
    if (engine.registry().call(*c, operation, {}, &error)) return true;
    log_error(fmt::format("GG >> {} on {}: {}", operation, object->name(), error));
    // A failed call ends the search: later components with the same operation are not tried.
    return false;
  }
  return false;
}

GameObject* ads_manager_object(const Engine& engine) { return engine.find_by_path("AdsManager"); }

}  // namespace offroad
