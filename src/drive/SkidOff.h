#pragma once
// On the player vehicle: silences the tyre-skid sounds 3 s after start.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class SkidOff : public Component {
 public:
  Handle<GameObject> AllAudio;           // the child "All Audio Sources"
  std::vector<Handle<GameObject>> Audio;  // the skid sound objects found
  int temp = -1;

  void start() override;
  void Add();
};

}  // namespace offroad
