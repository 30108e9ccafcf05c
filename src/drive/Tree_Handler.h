#pragma once
// Snow-laden trees in snow, green trees in every other environment.
#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace offroad {

class Tree_Handler : public Component {
 public:
  Handle<MeshRenderer> renderer;
  MaterialPtr green_tree;
  MaterialPtr Snow_tree;

  void start() override;
};

}  // namespace offroad
