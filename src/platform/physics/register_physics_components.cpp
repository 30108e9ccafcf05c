/*
 * Ties the names used for physics components to their C++ members, one chain of calls per type, so
 * generic code can reach them through the registry. The collider shapes name Collider as their
 * base, which carries the four settings they share. Runtime state such as velocities is not
 * registered.
 */
#include "platform/physics/register_physics_components.h"

#include "platform/core/type_registry.h"
#include "platform/physics/physics.h"

namespace offroad {

void register_physics_components(TypeRegistry& registry) {
  // The constraints field is one integer of RigidbodyConstraints bits: freezing rotation about x
  // and z is 16 + 64 = 80. The two operations are methods reached by name rather than values.
  registry.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angular_drag", &Rigidbody::angular_drag)
      .field("use_gravity", &Rigidbody::use_gravity)
      .field("is_kinematic", &Rigidbody::is_kinematic)
      .field("constraints", &Rigidbody::constraints)
      .field("automatic_center_of_mass", &Rigidbody::automatic_center_of_mass)
      .field("center_of_mass", &Rigidbody::center_of_mass)
      .field("continuous_collision", &Rigidbody::continuous_collision)
      .field("max_angular_velocity", &Rigidbody::max_angular_velocity)
      .field("sleep_threshold", &Rigidbody::sleep_threshold)
      .operation("wake_up", &Rigidbody::wake_up)
      .operation("sleep", &Rigidbody::sleep);

  registry.add<Collider>("Collider")
      .field("is_trigger", &Collider::is_trigger)
      .field("center", &Collider::center)
      .field("friction", &Collider::friction)
      .field("bounciness", &Collider::bounciness);
  registry.add<BoxCollider>("BoxCollider").base<Collider>().field("size", &BoxCollider::size);
  registry.add<SphereCollider>("SphereCollider").base<Collider>().field("radius", &SphereCollider::radius);
  registry.add<CapsuleCollider>("CapsuleCollider")
      .base<Collider>()
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  registry.add<MeshCollider>("MeshCollider")
      .base<Collider>()
      .field("vertices", &MeshCollider::vertices)
      .field("indices", &MeshCollider::indices)
      .field("convex", &MeshCollider::convex);
  registry.add<TerrainCollider>("TerrainCollider").base<Collider>().field("terrain", &TerrainCollider::terrain);

  // Several of these fields compete to fill the same grid. Terrain::build_heights takes heights
  // when their count is resolution squared (257 needs 66049 values), then heightmap, then the
  // noise settings, so setting a later source has no effect while an earlier one is usable.
  registry.add<Terrain>("Terrain")
      .field("resolution", &Terrain::resolution)
      .field("size", &Terrain::size)
      .field("heights", &Terrain::heights)
      .field("heightmap", &Terrain::heightmap)
      .field("noise_seed", &Terrain::noise_seed)
      .field("noise_amplitude", &Terrain::noise_amplitude)
      .field("noise_scale", &Terrain::noise_scale)
      .field("noise_octaves", &Terrain::noise_octaves)
      .field("layers", &Terrain::layers)
      .field("splat_map", &Terrain::splat_map);
}

}  // namespace offroad
