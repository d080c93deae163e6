#pragma once

#include <LinearMath/btScalar.h>

class btCollisionShape;
class btTransform;

namespace engine::internal {

/// The separation of two convex shapes, as Bullet's narrowphase measures that pair of shape
/// kinds (sharp boxes against spheres and boxes, margin-rounded shapes otherwise): above 0
/// they are apart by that much, at or below 0 they overlap (the depth is not worked out).
/// Trigger overlaps use it in place of contact manifolds.
btScalar ConvexSeparation(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                          const btTransform& tb);

}  // namespace engine::internal
