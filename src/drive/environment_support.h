#pragma once
// Small helpers shared by the environment components: the saved environment and mode-2
// level choices (absent keys, a missing store or a test engine without one read as 0).
#include "platform/core/core.h"

namespace offroad::environment {

// "SelectedEnvIndex": 0 green, 1 snow, any other value the third (night) look.
int selected_environment(const Engine& engine);
// "SelectedLevelIndex1": the mode-2 level index (0-19).
int selected_mode2_level(const Engine& engine);

}  // namespace offroad::environment
