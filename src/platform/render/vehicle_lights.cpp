/*
 * Switches a vehicle's glowing materials and spot lights together. start() and update() choose the
 * wanted state from the mode, and apply() writes it, collecting the lamps and beams the first time
 * it runs. In a steady state nothing is written, since update() calls apply() just for a first or
 * changed result.
 */
#include "platform/render/vehicle_lights.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace offroad {

namespace {
bool starts_with(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

bool VehicleLights::scene_is_dark(const Engine& engine) {
  const RenderSettings* settings = RenderSettings::find(engine);
  // Without render settings the scene counts as lit.
  if (!settings) return false;
  if (settings->skybox && settings->skybox->get_float("_Stars") > 0.5f) return true;
  const Color& a = settings->ambient_light;
  // Weighted by how bright each colour looks: a grey of 0.3 at intensity 0.5 gives 0.15, which is
  // dark.
  float brightness = (0.3f * a.r + 0.59f * a.g + 0.11f * a.b) * settings->ambient_intensity;
  return brightness < 0.2f;
}

// Runs once, so lamps added to the vehicle afterwards aren't picked up.
void VehicleLights::gather() {
  gathered_ = true;
  for (MeshRenderer* r : game_object().get_components_in_children<MeshRenderer>(true)) {
    const auto& list = r->shared_materials();
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) continue;
      const std::string& name = list[i]->name();
      if (starts_with(name, "HeadLight") || starts_with(name, "TailLight"))
        lamps_.push_back({Handle<MeshRenderer>(r), i, list[i]->get_color("_EmissionColor")});
    }
  }
  for (Light* l : game_object().get_components_in_children<Light>(true))
    if (l->type == LightType::Spot) beams_.emplace_back(l);
}

void VehicleLights::apply(bool on) {
  // Must come before the writes below: gather() records the emission colour as the lit one, and a
  // dimmed value would be kept as full brightness.
  if (!gathered_) gather();
  on_ = on;
  applied_ = true;
  for (Lamp& lamp : lamps_) {
    MeshRenderer* r = lamp.renderer.get();
    if (!r) continue;
    Material* m = r->material(lamp.material);  // this vehicle's own copy
    if (!m) continue;
    // Unlit lamps keep 4% of their glow.
    Color glow = on ? lamp.lit : Color{lamp.lit.r * 0.04f, lamp.lit.g * 0.04f, lamp.lit.b * 0.04f, 1};
    m->set_color("_EmissionColor", glow);
  }
  for (Handle<Light>& beam : beams_)
    if (Light* l = beam.get()) l->game_object().set_active(on);
}

void VehicleLights::start() { update(); }

void VehicleLights::update() {
  bool want;
  switch (mode) {
    case VehicleLightsMode::On: want = true; break;
    case VehicleLightsMode::Off: want = false; break;
    default: {
      double now = engine().time().unscaled_time;
      // The half-second wait is skipped until a state has been applied.
      if (applied_ && now < next_check_) return;
      next_check_ = now + 0.5f;
      want = scene_is_dark(engine());
    }
  }
  if (!applied_ || want != on_) apply(want);
}

void VehicleLights::SwitchOn() {
  mode = VehicleLightsMode::On;
  apply(true);
}

void VehicleLights::SwitchOff() {
  mode = VehicleLightsMode::Off;
  apply(false);
}

// Clearing applied_ makes update() check the scene and apply the result at once.
void VehicleLights::SwitchAuto() {
  mode = VehicleLightsMode::Auto;
  applied_ = false;
  update();
}

}  // namespace offroad
