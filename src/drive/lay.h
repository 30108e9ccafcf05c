#pragma once
// Sets its camera's per-layer draw distances on start: small props (layers 8, 10, 11) are
// drawn only near the camera, scenery of layer 9 further out; other layers to the far plane.
#include <vector>

#include "platform/core/core.h"
#include "platform/render/camera.h"

namespace offroad {

class lay : public Component {
 public:
  std::vector<float> layermask;  // 32 distances once started
  Handle<Camera> cam;

  void start() override;
};

}  // namespace offroad
