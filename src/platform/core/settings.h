#pragma once
// Application settings: what the game reads from assets/settings.json, overridden by a
// settings.json in the data folder and by "--set key=value" on the command line. Keys are
// dotted paths ("ads.units.production.interstitial.high").
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace offroad {

class Settings {
 public:
  Settings() : root_(nlohmann::json::object()) {}
  explicit Settings(nlohmann::json root);

  // Reads a JSON settings file and merges it over what is there. A missing file is not
  // an error (returns false quietly); a malformed one is logged and ignored.
  bool merge_file(const std::filesystem::path& file);
  // Deep merge: objects merge key by key, everything else replaces.
  void merge(const nlohmann::json& overrides);
  // Sets one value by dotted path; "key=value" strings from the command line parse the
  // value as JSON when they can and keep it as a string otherwise.
  void set(std::string_view dotted_path, nlohmann::json value);
  bool set_from_assignment(std::string_view key_equals_value);

  const nlohmann::json* find(std::string_view dotted_path) const;
  bool has(std::string_view dotted_path) const { return find(dotted_path) != nullptr; }

  // The value at the path, or the fallback when absent or of another type.
  template <class T>
  T get(std::string_view dotted_path, T fallback) const {
    const nlohmann::json* value = find(dotted_path);
    if (!value) return fallback;
    try {
      return value->get<T>();
    } catch (const nlohmann::json::exception&) {
      return fallback;
    }
  }
  std::string get_string(std::string_view dotted_path, std::string fallback = {}) const {
    return get<std::string>(dotted_path, std::move(fallback));
  }

  const nlohmann::json& root() const { return root_; }

 private:
  nlohmann::json root_;
};

}  // namespace offroad
