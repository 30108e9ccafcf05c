#pragma once
// The ad layer's telemetry: each step reports one AdmobGAEvents member, sent as a design
// event through the analytics facade when the member has a name (many have none and are
// dropped). Keeps no state; safe from any thread.
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdmobGAEvents.h"

namespace offroad {

struct AdmobGA_Helper {
  AdmobGA_Helper() = delete;

  static void GA_Log(AdmobGAEvents e);
  static void LogGAEvent(const std::string& name);
  // The event name of a member; empty for members that map to nothing and for values
  // outside 0–208.
  static std::string_view event_name(AdmobGAEvents e);
};

// The ad layer's console lines.
struct Logging {
  Logging() = delete;
  static void Log(std::string_view message);
};

}  // namespace offroad
