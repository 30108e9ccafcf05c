#pragma once
// Reading JSON that came from outside the program (scene files, settings.json in the player's
// folder, stored analytics fields): documents nested deeper than any real one are refused
// before they are parsed, since walking them would run the stack out, and errors describe a
// value briefly instead of pasting all of it into the message.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace offroad {

// Far deeper than any scene, template or settings file; far shallower than the stack allows.
inline constexpr int max_json_depth = 200;

struct JsonTooDeep : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws JsonTooDeep ("arrays and objects nested deeper than 200 levels at line 3,
// column 7") when `text` nests deeper than `max_depth`; brackets inside strings do not count.
void check_json_depth(std::string_view text, int max_depth = max_json_depth);

// check_json_depth, then nlohmann::json::parse (which throws its parse_error as usual).
nlohmann::json parse_json_checked(std::string_view text, int max_depth = max_json_depth);

// For readers that treat any bad document alike: the parsed value, or a discarded value
// (is_discarded()) when `text` is malformed or nests deeper than `max_depth`. Never throws.
nlohmann::json parse_json_or_discarded(std::string_view text, int max_depth = max_json_depth);

// A value in a few words for an error message: short scalars as written, longer ones cut,
// arrays and objects by their size ("an array of 60000 items").
std::string json_summary(const nlohmann::json& value, std::size_t max_length = 60);

}  // namespace offroad
