#pragma once
// The renderer's component types and their scene fields:
//   "Camera", "MeshRenderer", "TerrainRenderer", "Light", "RenderSettings", "ParticleSystem".
namespace offroad {

class TypeRegistry;

void register_render_components(TypeRegistry& registry);

}  // namespace offroad
