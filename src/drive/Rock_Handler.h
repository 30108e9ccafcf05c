#pragma once
// Dark rock in green, snow-covered rock in snow; other environments keep the rock as it is.
#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace offroad {

class Rock_Handler : public Component {
 public:
  Handle<MeshRenderer> renderer;
  MaterialPtr Rock_Black;
  MaterialPtr Snow_Rock;

  void start() override;
};

}  // namespace offroad
