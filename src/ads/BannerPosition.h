#pragma once
// Where on the screen a banner is shown. The game uses the top (small banners) and the
// bottom-left corner (medium banners); the ad manager maps these onto the ads SDK's own
// positions.
#include <cstdint>

namespace offroad {

enum class BannerPosition : int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

}  // namespace offroad
