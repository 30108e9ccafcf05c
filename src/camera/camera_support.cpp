/*
 * Finds and calls components by registered name, switches the controls canvas and resolves
 * colliders to their owners. The functions keep no state and work on the engine or collider passed
 * in.
 */
#include "camera/camera_support.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/mobile_input_provider.h"

namespace offroad::camera_support {

bool call_first_of_type(Engine& engine, std::string_view type_name, std::string_view operation) {
  const TypeInfo* type = engine.registry().find(type_name);
  if (!type) return false;
  Component* found = nullptr;
  // Returning false ends the walk at the first match. is_a() also accepts types derived from the
  // named one.
  engine.visit_objects([&](GameObject& o) {
    if (!o.active_in_hierarchy()) return true;
    for (const auto& c : o.components())
      if (c->type() && c->type()->is_a(*type) && c->enabled()) {
        found = c.get();
        return false;
      }
    return true;
  });
  if (!found) return false;
  std::string error;
  // A failed call is logged and also gives false, so false does not only mean that no component
  // was found.
  if (!engine.registry().call(*found, operation, {}, &error)) {
    log_error(fmt::format("GG >> {}.{}: {}", type_name, operation, error));
    return false;
  }
  return true;
}

void set_driving_controls_enabled(Engine& engine, bool enabled) {
  if (MobileInputProvider* provider = MobileInputProvider::find(engine)) provider->set_canvas_enabled(enabled);
}

GameObject& owner_of(const Collider& collider) {
  if (Rigidbody* body = collider.attached_rigidbody()) return body->game_object();
  return collider.game_object();
}

bool is_player(const Collider& collider) {
  return collider.game_object().compare_tag("Player") || owner_of(collider).compare_tag("Player");
}

}  // namespace offroad::camera_support
