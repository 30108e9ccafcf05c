#pragma once
// Draws the Terrain on its object: the height grid with its texture layers (weights from
// the terrain's splat map or height and slope rules, up to four layers). The optional
// material tints the layers through its "_Color".
#include "platform/core/component.h"
#include "platform/render/material.h"

namespace offroad {

class TerrainRenderer : public Component {
 public:
  bool cast_shadows = true;
  bool receive_shadows = true;
  MaterialPtr material;  // null: untinted
};

}  // namespace offroad
