#pragma once
// The shared list of paint colours ("CarsColor", assets/data/CarsColor.json): paint n is
// entry n. The garage paints its models with it and the drive scenes paint the player's car
// with it. Read once, on first use, and kept for the run.
#include <filesystem>
#include <vector>

#include "platform/core/math.h"

namespace offroad {

class Engine;

class ColorSlelection {
 public:
  std::vector<Color> ColorList;

  // The list of the running game (read from the engine's shipped data on first use). A
  // missing or broken file is logged and gives a one-entry white list, so painting goes on.
  static const ColorSlelection& Instance(Engine& engine);
  // Reads a list file; false (and the reason) when it cannot be used.
  static bool read(const std::filesystem::path& file, ColorSlelection& out, std::string& why);
  // Paint n, or white when the list has no entry n.
  Color color(int n) const;
  // Forgets the cached list (tests that point the engine at other data).
  static void forget();
};

}  // namespace offroad
