/*
 * Leaves the parsing to std::stoi and brings its exceptions and any leftover text to the same
 * error log.
 */
#include "menu/menu_operation_argument.h"

#include <fmt/format.h>

#include "platform/core/log.h"

namespace offroad {

std::optional<int> menu_index_argument(const std::string& text, std::string_view operation) {
  if (text.empty()) return std::nullopt;
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    // Parsing stops at the first unusable character: "12a" gives 12 with 2 of 3 characters used,
    // so it is refused.
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  log_error(fmt::format("{}: '{}' is not a vehicle index", operation, text));
  return std::nullopt;
}

}  // namespace offroad
