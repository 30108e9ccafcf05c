#pragma once
// Registers the physics component types and their fields: Rigidbody, Collider (base),
// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, TerrainCollider, Terrain.
namespace offroad {
class TypeRegistry;
void register_physics_components(TypeRegistry& registry);
}  // namespace offroad
