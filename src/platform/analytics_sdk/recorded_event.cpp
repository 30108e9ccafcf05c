#include "platform/analytics_sdk/recorded_event.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "platform/core/json_limits.h"

namespace offroad {

nlohmann::json fields_to_json(const EventFields& fields) {
  nlohmann::json object = nlohmann::json::object();
  for (const EventField& field : fields)
    std::visit([&](const auto& value) { object[field.key] = value; }, field.value);
  return object;
}

namespace {

// Appends `text` as a JSON string; false when it holds non-ASCII bytes (the slow path then
// checks the UTF-8).
bool append_ascii_string(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return true;
}

}  // namespace

std::string fields_to_json_text(const EventFields& fields) {
  // Written by hand for the usual short ASCII fields: this runs once per event on the
  // store's writer thread.
  std::string out = "{";
  for (const EventField& field : fields) {
    if (out.size() > 1) out += ',';
    if (!append_ascii_string(out, field.key)) return fields_to_json(fields).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += ':';
    if (const auto* text = std::get_if<std::string>(&field.value)) {
      if (!append_ascii_string(out, *text))
        return fields_to_json(fields).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else if (const auto* number = std::get_if<double>(&field.value)) {
      if (!std::isfinite(*number)) {
        out += "null";
      } else {
        const std::size_t start = out.size();
        fmt::format_to(std::back_inserter(out), "{}", *number);
        if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";  // stays a real number
      }
    } else {
      fmt::format_to(std::back_inserter(out), "{}", std::get<std::int64_t>(field.value));
    }
  }
  out += '}';
  return out;
}

EventFields fields_from_json_text(std::string_view text) {
  EventFields fields;
  // Stored fields are flat; a deeply nested text is a damaged row, read as no fields.
  nlohmann::json object = parse_json_or_discarded(text, 32);
  if (!object.is_object()) return fields;
  for (const auto& [key, value] : object.items()) {
    if (value.is_string())
      fields.push_back({key, value.get<std::string>()});
    else if (value.is_number_integer())
      fields.push_back({key, value.get<std::int64_t>()});
    else if (value.is_number())
      fields.push_back({key, value.get<double>()});
    else
      fields.push_back({key, value.dump()});
  }
  return fields;
}

bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtrack point for the last '*' (linear for ordinary input).
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_text = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool matches(const EventQuery& query, const RecordedEvent& event) {
  if (!query.session.empty() && query.session != event.session) return false;
  if (!query.service.empty() && query.service != event.service) return false;
  if (!query.name_pattern.empty() && !glob_match(query.name_pattern, event.name)) return false;
  return true;
}

}  // namespace offroad
