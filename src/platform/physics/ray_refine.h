#pragma once
// Exact ray hits on boxes. Bullet finds ray hits on convex shapes iteratively, and its
// answer drifts by centimetres to decimetres on large boxes (a 2 km floor, a long ramp):
// enough for wheels to stand in the air. Box hits are worked out again exactly here.
#include <btBulletCollisionCommon.h>

namespace offroad {

// Refines a ray hit (`fraction` along from..to, `normal` in world space) on `object`
// (child `child` of a compound). Returns false when the exact test finds the ray misses.
bool refine_ray_hit(const btCollisionObject& object, int child, const btVector3& from, const btVector3& to,
                    btScalar& fraction, btVector3& normal);

// For an object that is a single box: the exact hit (true when the ray hits it). Returns
// false in `is_box` for other shapes, which Bullet's own ray test handles.
bool ray_hits_box_object(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                         btScalar& fraction, btVector3& normal, bool& is_box);

}  // namespace offroad
