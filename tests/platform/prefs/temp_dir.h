#pragma once
// This area's tests' temp folders: the shared one, named after the area.
#include "support/temp_dir.h"

namespace offroad::test::prefs {

class TempDir : public offroad::test::TempDir {
 public:
  TempDir() : offroad::test::TempDir("offroad-prefs") {}
};

}  // namespace offroad::test::prefs
