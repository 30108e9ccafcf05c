#pragma once
// A promotion entry is one string: a picture address, "/", then the promoted app's package
// id, "." and a suffix ("https://cdn.example/icons/com.studio.game.png"). These two helpers
// take it apart; the reader and the promotion components all use them.
#include <optional>
#include <string>
#include <string_view>

namespace offroad {

// The package id: the text after the last "/", up to the last `endkey` in it. Nothing when
// the entry has no "/", does not contain `endkey`, or its last part does not contain it.
// Searches are ordinal (byte for byte).
std::optional<std::string> Get_package(std::string_view getstring, std::string_view endkey);

// The picture address: the entry itself when it ends in "dl=1" (a direct-download link),
// otherwise the part before the last "/". Nothing when the entry has no "/" or is shorter
// than four characters.
std::optional<std::string> Get_link(std::string_view getstring);

}  // namespace offroad
