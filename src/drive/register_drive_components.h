#pragma once
#include "platform/core/type_registry.h"

namespace offroad {

// Drive scene set-up, objectives and countdown, driving controls and the autopilot; also
// registers the level-flow components (register_level_flow_components).
void register_drive_components(TypeRegistry& registry);

}  // namespace offroad
