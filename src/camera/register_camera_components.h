#pragma once
#include "platform/core/type_registry.h"

namespace offroad {

// The chase camera and the small view and motion components.
void register_camera_components(TypeRegistry& registry);

}  // namespace offroad
