#include "app/app_info.h"

namespace offroad {

std::string_view application_version() { return "0.1.0"; }

}  // namespace offroad
