#pragma once
// Switches the scene's lights for the environment when its object starts: the two forest
// lights in green, the snow light in snow, and in the third environment only the spot
// light of the mode-2 level being played.
#include <vector>

#include "platform/core/core.h"

namespace offroad {

class LightHandler : public Component {
 public:
  Handle<GameObject> Snow_Light;
  Handle<GameObject> Forest_Light;
  Handle<GameObject> Forest_Light1;
  std::vector<Handle<GameObject>> Spot_Light;  // one per mode-2 level

  void start() override;
};

}  // namespace offroad
