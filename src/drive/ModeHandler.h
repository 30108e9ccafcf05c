#pragma once
// Dresses one surface for the chosen environment when its object starts (the snow material
// in snow, the "night" material otherwise), and re-layers a terrain with summer or winter
// textures.
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/terrain.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace offroad {

class ModeHandler : public Component {
 public:
  MaterialPtr Night_material;
  MaterialPtr Snow_material;
  Handle<MeshRenderer> renderer;
  std::vector<TexturePtr> TextureWinter;
  std::vector<TexturePtr> TextureSummer;
  Handle<Terrain> terrain;

  void start() override;

  // Gives the terrain new texture layers, one per layer it has, layer i painted with
  // textures[i]. A layer without a texture in the list (list too short, or a null entry)
  // keeps the one it had; the layers keep their tiling, tint and placement rules.
  void SetTerrainSplatMap(Terrain* target, const std::vector<TexturePtr>& textures);
};

}  // namespace offroad
