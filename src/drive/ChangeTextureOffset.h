#pragma once
// Scrolls the main texture of its own renderer sideways (water, belts, arrows on signs).
#include "platform/core/core.h"
#include "platform/render/mesh_renderer.h"

namespace offroad {

class ChangeTextureOffset : public Component {
 public:
  float scrollSpeed = 0.05f;  // texture widths a second
  Handle<MeshRenderer> rend;

  void start() override;
  void update() override;

 private:
  void apply_offset();
  double start_time_ = 0;
};

}  // namespace offroad
