#pragma once
#include <string_view>

namespace offroad {

// The game's version (the project's version in CMakeLists.txt).
std::string_view application_version();
// The commit the executable was built from ("-dirty" when the tree had changes; "unknown"
// outside a git checkout).
std::string_view application_commit();

}  // namespace offroad
