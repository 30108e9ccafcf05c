/*
 * Loads the paint colours from a JSON file and hands them out by number. Instance() fills one
 * cache for the whole process through read(), which checks the complete file before it changes its
 * output. color() accepts any number, so callers need no range check.
 */
#include "garage/ColorSlelection.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/core.h"
#include "platform/core/json_limits.h"

namespace offroad {

namespace {
std::unique_ptr<ColorSlelection>& cached() {
  static std::unique_ptr<ColorSlelection> list;
  return list;
}
}  // namespace

bool ColorSlelection::read(const std::filesystem::path& file, ColorSlelection& out, std::string& why) {
  std::ifstream in(file);
  if (!in) {
    why = "cannot open " + file.string();
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json doc;
  try {
    doc = parse_json_checked(text);
  } catch (const JsonTooDeep& e) {
    why = file.string() + ": " + e.what();
    return false;
  } catch (const nlohmann::json::parse_error&) {
    // A syntax error becomes a discarded document, so it gets the same message as a document of
    // the wrong shape.
    doc = nlohmann::json(nlohmann::json::value_t::discarded);
  }
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("ColorList") || !doc["ColorList"].is_array()) {
    why = file.string() + ": expected an object with a \"ColorList\" array";
    return false;
  }
  std::vector<Color> colors;
  for (const auto& entry : doc["ColorList"]) {
    // One bad entry rejects the whole file; skipping it would shift the number of each later
    // paint.
    if (!entry.is_array() || entry.size() != 4) {
      why = file.string() + ": every colour is [r, g, b, a]";
      return false;
    }
    Color c;
    for (int i = 0; i < 4; ++i) {
      if (!entry[i].is_number()) {
        why = file.string() + ": colour values are numbers";
        return false;
      }
      // Values are taken as written, without clamping or scaling: 255 stays 255.
      float v = entry[i].get<float>();
      (i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a) = v;
    }
    colors.push_back(c);
  }
  if (colors.empty()) {
    why = file.string() + ": the colour list is empty";
    return false;
  }
  out.ColorList = std::move(colors);
  return true;
}

const ColorSlelection& ColorSlelection::Instance(Engine& engine) {
  auto& list = cached();
  // The engine matters only to the call that fills the cache; later calls return the same list
  // whichever engine they pass.
  if (!list) {
    list = std::make_unique<ColorSlelection>();
    std::string why;
    if (!read(engine.app().shipped_data_path / "data" / "CarsColor.json", *list, why)) {
      log_error(fmt::format("GG >> CarsColor: {}; painting white", why));
      list->ColorList = {Color{1, 1, 1, 1}};
    }
  }
  return *list;
}

Color ColorSlelection::color(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= ColorList.size()) return Color{1, 1, 1, 1};
  return ColorList[static_cast<size_t>(n)];
}

// This destroys the list, so a reference taken from Instance() earlier must not be used
// afterwards.
void ColorSlelection::forget() { cached().reset(); }

}  // namespace offroad
