#pragma once
// The look of a scene as a whole: its sky, ambient light and fog. A scene file places one
// RenderSettings component; code reaches the active scene's through current(), which
// makes one when the scene has none.
//
//   RenderSettings::current(engine()).ambient_light = {0.25f, 0.16f, 0.16f, 0};
//   RenderSettings::current(engine()).skybox = nightSkyBox;
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/material.h"

namespace offroad {

class Engine;
class GameObject;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings : public Component {
 public:
  MaterialPtr skybox = Material::find("sky_day");  // a "sky" material; null: the camera colour
  Color ambient_light{0.42f, 0.45f, 0.5f, 1};
  float ambient_intensity = 1;
  bool fog = false;
  Color fog_color{0.6f, 0.68f, 0.75f, 1};
  FogMode fog_mode = FogMode::ExponentialSquared;
  float fog_density = 0.01f;
  float fog_start_distance = 0;
  float fog_end_distance = 300;
  // The light that stands for the sun in the sky (default: the brightest directional).
  Handle<GameObject> sun;
  // What glossy paint, metal and water mirror: a render target a reflection camera draws
  // ("render:Reflection"); null, or before its camera first drew, they mirror the sky's
  // horizon colour. The lowest quality preset leaves reflections out.
  TexturePtr reflection_texture;

  // The active scene's settings; made (on an object named "RenderSettings") when the scene
  // has none.
  static RenderSettings& current(Engine& engine);
  // The active scene's settings or null (renderers read them without making one).
  static RenderSettings* find(const Engine& engine);
};

}  // namespace offroad
