#include "analytics/register_analytics_components.h"
#include "app/game_app.h"
#include "remoteconfig/register_remoteconfig_components.h"

namespace offroad {

void register_all_components(TypeRegistry& registry) {
  register_analytics_components(registry);
  register_remoteconfig_components(registry);
}

}  // namespace offroad
