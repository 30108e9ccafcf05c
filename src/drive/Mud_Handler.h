#pragma once
// A mud patch looks muddy, or snowy in the snow environment.
#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace offroad {

class Mud_Handler : public Component {
 public:
  Handle<MeshRenderer> Mud_Pach;
  MaterialPtr Muddy;
  MaterialPtr snowey;

  void start() override;
};

}  // namespace offroad
