#include "analytics/register_analytics_components.h"
#include "app/game_app.h"
#include "platform/input/register_input_components.h"
#include "platform/ui/register_ui_components.h"
#include "remoteconfig/register_remoteconfig_components.h"

namespace offroad {

void register_all_components(TypeRegistry& registry) {
  register_input_components(registry);
  register_ui_components(registry);
  register_analytics_components(registry);
  register_remoteconfig_components(registry);
}

}  // namespace offroad
