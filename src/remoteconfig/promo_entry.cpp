/*
 * Cuts a promotion entry at its last "/" by plain searches, and returns nothing when a needed
 * piece is missing.
 */
#include "remoteconfig/promo_entry.h"

namespace offroad {

std::optional<std::string> Get_package(std::string_view getstring, std::string_view endkey) {
  if (endkey.empty()) return std::nullopt;
  if (getstring.find('/') == std::string_view::npos || getstring.find(endkey) == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view last_part = getstring.substr(getstring.rfind('/') + 1);
  // The last end key counts, as the id has dots of its own: "com.studio.game.png" gives
  // "com.studio.game". A last part of ".png" gives an empty id, not nothing.
  auto end = last_part.rfind(endkey);
  // The end key only before the last "/" ("https://cdn.example/pic"): no package id.
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(last_part.substr(0, end));
}

std::optional<std::string> Get_link(std::string_view getstring) {
  auto slash = getstring.rfind('/');
  if (slash == std::string_view::npos || getstring.size() < 4) return std::nullopt;
  // The length test above keeps this start position from wrapping below zero.
  if (getstring.substr(getstring.size() - 4) == "dl=1") return std::string(getstring);
  return std::string(getstring.substr(0, slash));
}

}  // namespace offroad
