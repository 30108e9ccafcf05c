#pragma once
// A vehicle's lamps: head lights (parts whose material is called "HeadLight...") glow and
// their spot lights shine, tail lights ("TailLight...") glow, while the lights are on. In
// the automatic mode they are on when the scene is dark (a starry sky or a dim ambient
// light), as a driver would have them; the scene is looked at twice a second.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace offroad {

class Light;
class MeshRenderer;

enum class VehicleLightsMode { Auto = 0, On = 1, Off = 2 };

class VehicleLights : public Component {
 public:
  VehicleLightsMode mode = VehicleLightsMode::Auto;

  void start() override;
  void update() override;

  bool lights_on() const { return on_; }
  // Operations: force the lights on or off, or back to automatic.
  void SwitchOn();
  void SwitchOff();
  void SwitchAuto();

  // Whether the scene counts as dark for the automatic mode.
  static bool scene_is_dark(const Engine& engine);

 private:
  struct Lamp {
    Handle<MeshRenderer> renderer;
    size_t material = 0;
    Color lit;
  };
  void gather();
  void apply(bool on);

  std::vector<Lamp> lamps_;
  std::vector<Handle<Light>> beams_;
  bool gathered_ = false;
  bool on_ = false;
  bool applied_ = false;
  double next_check_ = 0;
};

}  // namespace offroad
