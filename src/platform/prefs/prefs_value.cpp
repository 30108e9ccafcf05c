/*
 * Turns preference types and raw key or value bytes into short, single-line text for messages and
 * listings.
 */
#include "platform/prefs/prefs_value.h"

#include <fmt/format.h>

namespace offroad {

std::string_view pref_type_name(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "unknown";
}

std::string printable_pref_text(std::string_view text, std::size_t max_length) {
  std::string out;
  const bool shortened = text.size() > max_length;
  // The limit counts input bytes before escaping, so the result can be longer: 200 quotes come out
  // as 400 characters.
  if (shortened) text = text.substr(0, max_length);
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        // A byte of 0x1b, for instance, becomes the four characters \x1b.
        if (c < 0x20 || c == 0x7f)
          out += fmt::format("\\x{:02x}", c);
        else
          out += static_cast<char>(c);  // UTF-8 passes through unchanged
    }
  }
  if (shortened) out += "...";
  return out;
}

}  // namespace offroad
