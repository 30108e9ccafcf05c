#include "drive/ModeHandler.h"

#include "drive/environment_support.h"

namespace offroad {

namespace {
void dress(MeshRenderer* target, const MaterialPtr& material) {
  if (target && material) target->set_material(material);
}
}  // namespace

void ModeHandler::start() {
  const int env = environment::selected_environment(engine());
  if (env == 1) {
    dress(renderer.get(), Snow_material);
    log("Snow_material", this);
  } else {
    dress(renderer.get(), Night_material);
    if (env == 0) log("Night_material", this);
  }
  // The drive scenes re-layer their terrain here, when they give it textures: winter
  // ground in snow, summer ground otherwise.
  const std::vector<TexturePtr>& layers = env == 1 ? TextureWinter : TextureSummer;
  if (terrain && !layers.empty()) SetTerrainSplatMap(terrain.get(), layers);
}

void ModeHandler::SetTerrainSplatMap(Terrain* target, const std::vector<TexturePtr>& textures) {
  if (!target) return;
  std::vector<TerrainLayer> layers = target->layers;
  for (size_t i = 0; i < layers.size() && i < textures.size(); ++i)
    if (textures[i]) layers[i].texture = textures[i]->name();
  target->set_layers(std::move(layers));
}

}  // namespace offroad
