#pragma once
// The remote switch for full-screen ads. Static by design; nothing in the game changes it.
#include <string>

namespace offroad {

struct Constantss {
  Constantss() = delete;

  // "0" blocks loading full-screen ads.
  static inline std::string adsRemoteConfigStatus = "1";

  static void reset();
};

}  // namespace offroad
