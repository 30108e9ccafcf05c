#pragma once
#include "platform/core/core.h"

namespace offroad {

// The garage screen and the components that dress a car with its choices.
void register_garage_components(TypeRegistry& registry);

}  // namespace offroad
