#pragma once
// Helpers of the camera components: calling a component of another area by its registered
// name (so the camera does not depend on it), switching the driving controls canvas, and
// telling whether a collider belongs to the player vehicle.
#include <string_view>

#include "platform/core/core.h"

namespace offroad {

class Collider;

namespace camera_support {

// Calls `operation` on the first active component registered as `type_name`; false when
// the scene has none.
bool call_first_of_type(Engine& engine, std::string_view type_name, std::string_view operation);
// The vehicle package's on-screen controls canvas on or off (hidden during the intro).
void set_driving_controls_enabled(Engine& engine, bool enabled);
// The collider is the player vehicle's: its object, or its rigid body's, is tagged "Player".
bool is_player(const Collider& collider);
// The object of the collider's rigid body, else its own object.
GameObject& owner_of(const Collider& collider);

}  // namespace camera_support
}  // namespace offroad
