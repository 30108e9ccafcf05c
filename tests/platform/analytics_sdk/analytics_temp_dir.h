#pragma once
// This area's tests' temp folders: the shared one, named after the area.
#include "support/temp_dir.h"

namespace offroad::testing_analytics {

class TempDir : public offroad::testing::TempDir {
 public:
  TempDir() : offroad::testing::TempDir("offroad-analytics") {}
};

}  // namespace offroad::testing_analytics
