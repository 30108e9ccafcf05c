#pragma once
// The graphics quality presets 0 (low), 1 (medium) and 2 (high): how sharp the 3D view
// is drawn, how far the scenery reaches, whether the sun casts shadows and how many
// particles effects may have, and
// whether glossy surfaces mirror their surroundings. The UI is always drawn at the full window resolution.
#include <array>
#include <string>

namespace offroad {

struct QualityPreset {
  std::string name;
  float resolution_scale = 1;     // the 3D view's size against the window
  float draw_distance_scale = 1;  // multiplies cameras' far planes and layer distances
  bool shadows = false;
  int shadow_map_size = 0;
  float shadow_distance = 0;      // metres from the camera that receive shadows
  float particle_scale = 1;       // share of each effect's particles
  bool fog = true;
  bool reflections = true;        // cameras drawing the scene's reflection texture
};

class QualitySettings {
 public:
  static constexpr int kLevelCount = 3;
  static const std::array<QualityPreset, kLevelCount>& presets();
  static const char* name_of(int level);

  int level() const { return level_; }
  // Out-of-range levels are clamped. The renderer picks the change up on its next frame;
  // `apply_expensive_changes` is accepted for the game's calls (every change applies at
  // once here).
  void set_level(int level, bool apply_expensive_changes = true);
  const QualityPreset& preset() const { return presets()[level_]; }

 private:
  int level_ = 2;
};

}  // namespace offroad
