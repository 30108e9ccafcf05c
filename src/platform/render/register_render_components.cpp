/*
 * Tells the type registry which members of the rendering components can be reached by name. Each
 * block adds one component type and chains its fields, bound to member pointers, and for some
 * types its operations, bound to methods. The strings are the outside names and may differ from
 * the members they stand for, so renaming a member in C++ need not change its string, while
 * changing a string breaks whatever refers to it.
 */
#include "platform/render/register_render_components.h"

#include "platform/core/type_registry.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_instance.h"
#include "platform/render/render_enums.h"
#include "platform/render/terrain_renderer.h"
#include "platform/render/vehicle_lights.h"

namespace offroad {

void register_render_components(TypeRegistry& registry) {
  // Camera, Light, RenderSettings and ParticleSystem have no include of their own above and arrive
  // through the other headers, so removing an include that looks unneeded can break this function.
  registry.add<Camera>("Camera")
      .field("orthographic", &Camera::orthographic)
      .field("field_of_view", &Camera::field_of_view)
      .field("orthographic_size", &Camera::orthographic_size)
      .field("near_clip_plane", &Camera::near_clip_plane)
      .field("far_clip_plane", &Camera::far_clip_plane)
      .field("depth", &Camera::depth)
      .field("clear_flags", &Camera::clear_flags)
      .field("background_color", &Camera::background_color)
      .field("culling_mask", &Camera::culling_mask)
      .field("layer_cull_distances", &Camera::layer_cull_distances)
      .field("rect", &Camera::rect)
      .field("aspect", &Camera::aspect)
      .field("target_texture", &Camera::target_texture)
      .field("target_width", &Camera::target_width)
      .field("target_height", &Camera::target_height);

  // "material" and "materials" are two names for the same list, so a value set under one replaces
  // or changes what the other shows.
  registry.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::material_list)
      .field("materials", &MeshRenderer::material_list)
      .field("cast_shadows", &MeshRenderer::cast_shadows)
      .field("receive_shadows", &MeshRenderer::receive_shadows);

  // `built` is registered next to the settings because it decides what awake() does: an object
  // whose flag is already true returns from build() at once and gets no second set of parts. The
  // loaded model itself is not registered, so such an object has a null loaded(). show_variant()
  // still works there, since it searches the child objects and not the model.
  registry.add<ModelInstance>("ModelInstance")
      .field("model", &ModelInstance::model)
      .field("built", &ModelInstance::built)
      .field("fallback_size", &ModelInstance::fallback_size)
      .field("fallback_center", &ModelInstance::fallback_center)
      .field("fallback_material", &ModelInstance::fallback_material)
      .field("fallback_wheels", &ModelInstance::fallback_wheels)
      .field("fallback_wheel_size", &ModelInstance::fallback_wheel_size)
      .operation("ShowRimStyle", &ModelInstance::ShowRimStyle);

  // The three operations take their place beside the `mode` field, so the lights can be set as
  // data or switched by a named call.
  registry.add<VehicleLights>("VehicleLights")
      .field("mode", &VehicleLights::mode)
      .operation("SwitchOn", &VehicleLights::SwitchOn)
      .operation("SwitchOff", &VehicleLights::SwitchOff)
      .operation("SwitchAuto", &VehicleLights::SwitchAuto);

  // Only the shadow flags and the material are exposed here; other state of the terrain renderer
  // cannot be reached through these names.
  registry.add<TerrainRenderer>("TerrainRenderer")
      .field("cast_shadows", &TerrainRenderer::cast_shadows)
      .field("receive_shadows", &TerrainRenderer::receive_shadows)
      .field("material", &TerrainRenderer::material);

  // "type" names the component in scene files, so the light's type is "light_type" ("type_"
  // is read too).
  registry.add<Light>("Light")
      .field("light_type", &Light::type)
      .field("type_", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spot_angle", &Light::spot_angle)
      .field("shadows", &Light::shadows);

  // These are scene-wide settings, registered as a component like the rest, so they are named and
  // set in the same way as a camera's or a light's fields.
  registry.add<RenderSettings>("RenderSettings")
      .field("skybox", &RenderSettings::skybox)
      .field("ambient_light", &RenderSettings::ambient_light)
      .field("ambient_intensity", &RenderSettings::ambient_intensity)
      .field("fog", &RenderSettings::fog)
      .field("fog_color", &RenderSettings::fog_color)
      .field("fog_mode", &RenderSettings::fog_mode)
      .field("fog_density", &RenderSettings::fog_density)
      .field("fog_start_distance", &RenderSettings::fog_start_distance)
      .field("fog_end_distance", &RenderSettings::fog_end_distance)
      .field("sun", &RenderSettings::sun)
      .field("reflection_texture", &RenderSettings::reflection_texture);

  // Only the settings are registered, not the running state: living particles, the cycle clock and
  // the pause flag have no name here. A system set up from these fields therefore starts empty,
  // and play_on_awake decides whether it begins when enabled. Simulate() and set_quality_scale()
  // are left to C++ callers. A new setting in the class needs its own line in this chain before it
  // can be used by name.
  registry.add<ParticleSystem>("ParticleSystem")
      .field("play_on_awake", &ParticleSystem::play_on_awake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("start_delay", &ParticleSystem::start_delay)
      .field("start_lifetime", &ParticleSystem::start_lifetime)
      .field("start_speed", &ParticleSystem::start_speed)
      .field("start_size", &ParticleSystem::start_size)
      .field("start_rotation", &ParticleSystem::start_rotation)
      .field("rotation_speed", &ParticleSystem::rotation_speed)
      .field("start_color", &ParticleSystem::start_color)
      .field("random_colors", &ParticleSystem::random_colors)
      .field("gravity_modifier", &ParticleSystem::gravity_modifier)
      .field("drag", &ParticleSystem::drag)
      .field("max_particles", &ParticleSystem::max_particles)
      .field("world_space", &ParticleSystem::world_space)
      .field("emission_rate", &ParticleSystem::emission_rate)
      .field("bursts", &ParticleSystem::bursts)
      .field("shape", &ParticleSystem::shape)
      .field("shape_angle", &ParticleSystem::shape_angle)
      .field("shape_radius", &ParticleSystem::shape_radius)
      .field("shape_box", &ParticleSystem::shape_box)
      .field("color_over_lifetime", &ParticleSystem::color_over_lifetime)
      .field("size_over_lifetime", &ParticleSystem::size_over_lifetime)
      .field("texture", &ParticleSystem::texture)
      .field("additive", &ParticleSystem::additive)
      .field("stretch", &ParticleSystem::stretch)
      .operation("Play", &ParticleSystem::Play)
      .operation("Stop", &ParticleSystem::Stop)
      .operation("StopAndClear", &ParticleSystem::StopAndClear)
      .operation("Pause", &ParticleSystem::Pause)
      .operation("Clear", &ParticleSystem::Clear)
      .operation("Emit", &ParticleSystem::Emit);
}

}  // namespace offroad
