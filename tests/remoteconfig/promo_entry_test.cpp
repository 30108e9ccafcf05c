/*
 * Checks how a promotion entry, a URL whose last path part names a package, is split into its
 * package id and its link. Each row of the two tables goes through both the free function and the
 * static member of PromoConfigReader with the same name, so the two cannot drift apart unnoticed.
 */
#include "remoteconfig/promo_entry.h"

#include <gtest/gtest.h>

#include "remoteconfig/promo_config_reader.h"

namespace offroad {
namespace {

TEST(PromoEntry, GetPackage) {
  struct Case {
    std::string_view entry, endkey;
    std::optional<std::string> expected;
  };
  // The id is the last path part cut at the last end key: "." turns "com.studio.game.png" into
  // "com.studio.game", while "png" cuts one character later and keeps the dot. An empty id is a
  // result and differs from nullopt.
  const Case cases[] = {
      {"https://cdn.example/icons/com.studio.game.png", ".", "com.studio.game"},
      {"https://cdn.example/icons/com.studio.game.png", "png", "com.studio.game."},
      {"a/b/c/pkg.x.y", ".", "pkg.x"},           // before the last end key of the last part
      {"http://host.example/pic", ".", std::nullopt},  // end key only before the last "/"
      {"com.studio.game.png", ".", std::nullopt},      // no "/"
      {"https://cdn.example/icons/nodot", ".", std::nullopt},
      {"https://cdn.example/icons/.png", ".", ""},   // empty id (the reader leaves it out)
      {"", ".", std::nullopt},
      {"https://x.example/a/", ".", std::nullopt},
      {"https://x.example/a/pkg.png", "", std::nullopt},
      {"https://x.example/a/Pkg.PNG", ".png", std::nullopt},  // ordinal: case matters
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Get_package(c.entry, c.endkey), c.expected) << c.entry << " / " << c.endkey;
    EXPECT_EQ(PromoConfigReader::Get_package(c.entry, c.endkey), c.expected);
  }
}

TEST(PromoEntry, GetLink) {
  struct Case {
    std::string_view entry;
    std::optional<std::string> expected;
  };
  // An entry ending in "dl=1" is the link itself and is kept whole; others lose the last "/" and
  // what follows.
  const Case cases[] = {
      {"https://cdn.example/icons/com.studio.game.png", "https://cdn.example/icons"},
      {"https://www.dropbox.example/s/abc/com.x.png?dl=1", "https://www.dropbox.example/s/abc/com.x.png?dl=1"},
      {"https://cdn.example/icons/", "https://cdn.example/icons"},
      {"no-slash-here.png", std::nullopt},
      {"a/b", std::nullopt},  // shorter than four characters
      {"/dl=1", "/dl=1"},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Get_link(c.entry), c.expected) << c.entry;
    EXPECT_EQ(PromoConfigReader::Get_link(c.entry), c.expected);
  }
}

}  // namespace
}  // namespace offroad
