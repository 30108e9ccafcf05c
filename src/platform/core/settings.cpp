/*
 * Keeps all settings in one JSON tree, layers later sources over earlier ones and answers lookups
 * by walking dotted paths. Whatever is merged or set last wins, so callers must apply defaults
 * before overrides. The root stays a JSON object throughout, which both path walks rely on.
 */
#include "platform/core/settings.h"

#include <fstream>
#include <iterator>

#include "platform/core/json_limits.h"
#include "platform/core/log.h"

namespace offroad {

Settings::Settings(nlohmann::json root) : root_(std::move(root)) {
  if (!root_.is_object()) root_ = nlohmann::json::object();
}

bool Settings::merge_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    // Parsing finishes before the merge starts, so a malformed file leaves the earlier settings
    // untouched.
    merge(parse_json_checked(text));
    return true;
  } catch (const JsonTooDeep& e) {
    log_error(fmt::format("Settings file {} ignored: {}", file.string(), e.what()));
    return false;
  } catch (const nlohmann::json::exception& e) {
    log_error(fmt::format("Settings file {} ignored: {}", file.string(), e.what()));
    return false;
  }
}

// Over {"a":{"x":1,"y":2}}, {"a":{"y":3}} gives {"a":{"x":1,"y":3}}. Arrays are replaced whole,
// and a null override is stored as null instead of removing the key.
static void deep_merge(nlohmann::json& into, const nlohmann::json& from) {
  if (!into.is_object() || !from.is_object()) {
    into = from;
    return;
  }
  for (auto it = from.begin(); it != from.end(); ++it) deep_merge(into[it.key()], it.value());
}

void Settings::merge(const nlohmann::json& overrides) {
  // Without this check a scalar or array would replace the whole root.
  if (!overrides.is_object()) return;
  deep_merge(root_, overrides);
}

void Settings::set(std::string_view dotted_path, nlohmann::json value) {
  nlohmann::json* node = &root_;
  size_t start = 0;
  while (true) {
    size_t dot = dotted_path.find('.', start);
    std::string key(dotted_path.substr(start, dot == std::string_view::npos ? dot : dot - start));
    // A scalar in the middle of the path gives way to an object, as does the null that operator[]
    // creates for a missing key.
    if (!node->is_object()) *node = nlohmann::json::object();
    node = &(*node)[key];
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  *node = std::move(value);
}

bool Settings::set_from_assignment(std::string_view key_equals_value) {
  size_t eq = key_equals_value.find('=');
  // Only the first '=' splits, so "a=b=c" sets a to "b=c".
  if (eq == std::string_view::npos || eq == 0) return false;
  std::string_view key = key_equals_value.substr(0, eq);
  std::string text(key_equals_value.substr(eq + 1));
  nlohmann::json value = parse_json_or_discarded(text);
  if (value.is_discarded()) value = text;
  set(key, std::move(value));
  return true;
}

const nlohmann::json* Settings::find(std::string_view dotted_path) const {
  const nlohmann::json* node = &root_;
  size_t start = 0;
  while (true) {
    size_t dot = dotted_path.find('.', start);
    std::string key(dotted_path.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (!node->is_object()) return nullptr;
    auto it = node->find(key);
    if (it == node->end()) return nullptr;
    // The result points into root_, so a later set or merge can invalidate it.
    node = &*it;
    if (dot == std::string_view::npos) return node;
    start = dot + 1;
  }
}

}  // namespace offroad
