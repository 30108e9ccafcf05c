#pragma once
#include <string_view>

namespace offroad {

std::string_view application_version();

}  // namespace offroad
