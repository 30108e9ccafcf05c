/*
 * Puts a nesting check in front of the nlohmann parser and shortens values for error messages. The
 * check is one pass over the text with a counter, so its own stack use does not grow with the
 * nesting. Both parse functions run it first and differ in whether failure throws or gives a
 * discarded value.
 */
#include "platform/core/json_limits.h"

#include <fmt/format.h>

namespace offroad {

void check_json_depth(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  std::size_t line = 1, column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
    }
    if (in_string) {
      if (c == '\\')
        ++i, ++column;  // the escaped character cannot end the string
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Exactly max_depth levels are allowed. With a limit of 2, "[[1]]" passes and "[[[1]]]"
      // throws at column 3.
      if (++depth > max_depth)
        throw JsonTooDeep(fmt::format("arrays and objects nested deeper than {} levels at line {}, column {}",
                                      max_depth, line, column));
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The count stops at zero, so stray closing brackets cannot buy room for deeper nesting
      // later. Whether brackets match is left to the parser.
      --depth;
    }
  }
}

nlohmann::json parse_json_checked(std::string_view text, int max_depth) {
  check_json_depth(text, max_depth);
  return nlohmann::json::parse(text);
}

nlohmann::json parse_json_or_discarded(std::string_view text, int max_depth) {
  try {
    check_json_depth(text, max_depth);
  } catch (const JsonTooDeep&) {
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  return nlohmann::json::parse(text, nullptr, false);
}

std::string json_summary(const nlohmann::json& value, std::size_t max_length) {
  if (value.is_array()) return fmt::format("an array of {} item{}", value.size(), value.size() == 1 ? "" : "s");
  if (value.is_object()) return fmt::format("an object with {} key{}", value.size(), value.size() == 1 ? "" : "s");
  // Invalid UTF-8 is replaced, since dump would otherwise throw while an error message is being
  // built.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > max_length) {
    // The length is in bytes and the dots come on top, so the default limit of 60 gives at most
    // 63.
    text.resize(max_length);
    text += "...";
  }
  return text;
}

}  // namespace offroad
