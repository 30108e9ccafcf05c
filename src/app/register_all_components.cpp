/*
 * Fills a TypeRegistry with the component types of the engine and the game by calling one
 * registration function per area. The calls run in dependency order, platform areas before game
 * areas. No state is kept here: the caller's registry is passed on to each call.
 */
#include "ads/register_ads_components.h"
#include "analytics/register_analytics_components.h"
#include "app/game_app.h"
#include "camera/register_camera_components.h"
#include "diagnostics/register_diagnostics_components.h"
#include "drive/register_drive_components.h"
#include "menu/register_menu_components.h"
#include "menu/register_showroom_components.h"
#include "menu/register_rewards_settings_components.h"
#include "platform/audio/register_audio_components.h"
#include "platform/input/register_input_components.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/register_render_components.h"
#include "platform/ui/register_ui_components.h"
#include "platform/vehicle/register_vehicle_components.h"
#include "remoteconfig/register_remoteconfig_components.h"

namespace offroad {

// A new area belongs below those whose types it derives from, since a base has to be registered
// before its derived types.
void register_all_components(TypeRegistry& registry) {
  // Engine areas first: game types derive from some of them.
  register_physics_components(registry);
  register_render_components(registry);
  register_audio_components(registry);
  register_input_components(registry);
  register_ui_components(registry);
  register_vehicle_components(registry);
  // The game.
  register_analytics_components(registry);
  register_remoteconfig_components(registry);
  register_ads_components(registry);
  register_camera_components(registry);
  register_drive_components(registry);  // with the level flow and the environments
  register_menu_components(registry);
  register_diagnostics_components(registry);
  register_showroom_components(registry);
  register_rewards_settings_components(registry);
}

}  // namespace offroad
