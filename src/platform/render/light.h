#pragma once
// A light. The brightest directional light lights the whole scene (and casts the shadows
// when the quality preset has them); point and spot lights light what is within their
// range. Types are numbered as scene files write them.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace offroad {

class Engine;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  float range = 10;        // point and spot
  float spot_angle = 30;   // full cone angle, degrees
  bool shadows = true;     // directional only

  // Active, enabled lights of the loaded scenes.
  static std::vector<Light*> all_lights(const Engine& engine);
};

}  // namespace offroad
