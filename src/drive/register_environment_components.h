#pragma once
#include "platform/core/type_registry.h"

namespace offroad {

// The environment dressing: sky, surface, grass, rock, tree, mud and light handlers, the
// rainy-night weather, scrolling textures, colour pulses and per-layer draw distances.
void register_environment_components(TypeRegistry& registry);

}  // namespace offroad
