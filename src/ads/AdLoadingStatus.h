#pragma once
// Where an ad of one format stands in its loading life.
#include <cstdint>

namespace offroad {

enum class AdLoadingStatus : int32_t {
  NotLoaded = 0,
  Loading = 1,
  Loaded = 2,
  NoInventory = 3,
};

}  // namespace offroad
