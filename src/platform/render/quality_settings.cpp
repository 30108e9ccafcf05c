/*
 * Holds the fixed table of graphics presets and selects one by level.
 */
#include "platform/render/quality_settings.h"

#include <algorithm>

namespace offroad {

const std::array<QualityPreset, QualitySettings::kLevelCount>& QualitySettings::presets() {
  // Built on first use and shared from then on, so the pointers name_of() returns stay valid.
  static const std::array<QualityPreset, kLevelCount> presets{{
      {"Low", 0.7f, 0.6f, false, 0, 0, 0.35f, true, false},
      {"Medium", 0.85f, 0.8f, true, 1024, 60, 0.7f, true, true},
      {"High", 1.0f, 1.0f, true, 1536, 80, 1.0f, true, true},
  }};
  return presets;
}

const char* QualitySettings::name_of(int level) {
  return presets()[std::clamp(level, 0, kLevelCount - 1)].name.c_str();
}

void QualitySettings::set_level(int level, bool /*apply_expensive_changes*/) {
  // Clamping here lets preset() index the table without a check.
  level_ = std::clamp(level, 0, kLevelCount - 1);
}

}  // namespace offroad
