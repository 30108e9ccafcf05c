#pragma once
// Gives every grass renderer the green or the snow grass material when its object starts.
#include <vector>

#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace offroad {

class Grass_Handler : public Component {
 public:
  std::vector<Handle<MeshRenderer>> Grass;
  MaterialPtr Green_Grass;
  MaterialPtr Snow_grass;

  void start() override;
};

}  // namespace offroad
