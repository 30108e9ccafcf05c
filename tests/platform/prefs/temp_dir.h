#pragma once
// This area's tests' temp folders: the shared one, named after the area.
#include "support/temp_dir.h"

namespace offroad::testing_prefs {

class TempDir : public offroad::testing::TempDir {
 public:
  TempDir() : offroad::testing::TempDir("offroad-prefs") {}
};

}  // namespace offroad::testing_prefs
