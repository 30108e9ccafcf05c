#pragma once
// Operations that come in two forms, with no argument and with an index (the showroom's
// PositiveCarIndex, Try_ThisVehicle), are bound under one name taking a text: empty is the
// first form, a whole number the second.
#include <optional>
#include <string>
#include <string_view>

namespace offroad {

// The index a binding passed, or nothing when it passed none. Text that is not a whole
// number logs an error naming `operation` and gives nothing.
std::optional<int> menu_index_argument(const std::string& text, std::string_view operation);

}  // namespace offroad
