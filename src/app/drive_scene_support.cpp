/*
 * Brings an engine up to what a drive scene needs, whatever has been set up on it before.
 * Component types go into the registry area by area, then the services are installed on the
 * engine. What is already present is left in place where the code checks for it, so it can follow
 * a GameApp that did part or all of the work.
 */
#include "app/drive_scene_support.h"

#include "ads/register_ads_components.h"
#include "analytics/register_analytics_components.h"
#include "camera/register_camera_components.h"
#include "drive/register_drive_components.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/register_audio_components.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/register_input_components.h"
#include "platform/physics/register_physics_components.h"
#include "platform/render/register_render_components.h"
#include "platform/render/world_pointer_raycaster.h"
#include "platform/ui/register_ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/vehicle.h"

namespace offroad {

void ensure_drive_scene_support(Engine& engine) {
  TypeRegistry& registry = engine.registry();
  // One representative type per area: an area is registered whole or not at all.
  struct Area {
    const char* type;
    void (*add)(TypeRegistry&);
  } areas[] = {
      {"BoxCollider", register_physics_components}, {"MeshRenderer", register_render_components},
      {"Button", register_ui_components},           {"ControlBinding", register_input_components},
      {"VehicleController", register_vehicle_components}, {"CustomAnalytics", register_analytics_components},
      {"MediationHandler", register_ads_components}, {"CustomCamera", register_camera_components},
      {"AudioSource", register_audio_components},  {"DriveSceneSetup", register_drive_components},
  };
  // Only the representative name is looked up, so an area counts as present once that one type is
  // registered. With "Button" known, for example, register_ui_components is not called again.
  for (const Area& area : areas)
    if (!registry.find(area.type)) area.add(registry);
  install_vehicle_services(engine);  // each service only when missing
  Input::install(engine);
  UiSystem::install(engine);
  PhysicsPointerRaycaster::install(engine);
  // An engine that already has an Audio service, a real mixer included, keeps it; otherwise the
  // null kind is installed.
  if (!engine.services().get<Audio>()) Audio::install(engine, AudioKind::Null);
}

}  // namespace offroad
