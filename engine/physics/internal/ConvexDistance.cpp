/*
 * Computes a signed separation between two convex shapes: positive when apart, zero or below when
 * touching or overlapping. ConvexSeparation picks a direct formula for sphere and box pairs, tries
 * a quick containment test for a capsule and a box, and leaves the remaining pairs to Bullet's
 * iterative GJK search. How far below zero the value goes depends on the route: the capsule
 * shortcut and the GJK fallback return the negated sum of the margins, not a measured depth.
 */
#include "engine/physics/internal/ConvexDistance.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

namespace engine::internal {

namespace {

// How far a point lies outside a box (negative: how deep inside), in the box's space.
btScalar PointBoxSeparation(const btVector3& local, const btVector3& half) {
    // Clamping at zero ignores axes where the point is within the box. For half extents of 1 and a
    // point at (4, 5, 0) this gives (3, 4, 0), so the distance is 5.
    btVector3 outside(std::max(std::abs(local.x()) - half.x(), btScalar(0)),
                      std::max(std::abs(local.y()) - half.y(), btScalar(0)),
                      std::max(std::abs(local.z()) - half.z(), btScalar(0)));
    btScalar out = outside.length();
    if (out > 0) return out;
    // All three values are zero or negative here, and the largest belongs to the nearest face:
    // (0.5, 0, 0) in the same box gives -0.5.
    return std::max({std::abs(local.x()) - half.x(), std::abs(local.y()) - half.y(), std::abs(local.z()) - half.z()});
}

btScalar SphereBox(const btSphereShape& sphere, const btTransform& ts, const btBoxShape& box, const btTransform& tb) {
    // Moving the sphere's centre into the box's space lets the box be treated as axis aligned.
    btVector3 local = tb.invXform(ts.getOrigin());
    return PointBoxSeparation(local, box.getHalfExtentsWithMargin()) - sphere.getRadius();
}

// The largest gap along the fifteen separating axes of two boxes; at or below 0 they overlap.
btScalar BoxBox(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    const btVector3 ha = a.getHalfExtentsWithMargin();
    const btVector3 hb = b.getHalfExtentsWithMargin();
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    // Projects both boxes on one axis and returns the space between their intervals. Aligned boxes
    // with half extents of 1 and centres 3 apart along x give 3 - 1 - 1 = 1 on that axis.
    auto gap = [&](const btVector3& axis) {
        btScalar length = axis.length();
        if (length < btScalar(1e-6)) return -BT_LARGE_FLOAT;  // parallel edges: a face axis covers it
        btVector3 n = axis / length;
        btScalar reachA = 0, reachB = 0;
        for (int i = 0; i < 3; ++i) {
            // Absolute values add up the reach of the corner farthest along the axis, whatever way
            // the box is turned.
            reachA += ha[i] * std::abs(n.dot(ra.getColumn(i)));
            reachB += hb[i] * std::abs(n.dot(rb.getColumn(i)));
        }
        return std::abs(n.dot(d)) - reachA - reachB;
    };
    // One positive gap proves the boxes are apart. For boxes set diagonally the widest gap can be
    // smaller than the distance between their nearest corners.
    btScalar widest = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        widest = std::max(widest, gap(ra.getColumn(i)));
        widest = std::max(widest, gap(rb.getColumn(i)));
        for (int j = 0; j < 3; ++j) widest = std::max(widest, gap(ra.getColumn(i).cross(rb.getColumn(j))));
    }
    return widest;
}

// A capsule standing wholly inside a box's rounded core overlaps it: the common case of an
// agent in a zone, answered without an iterative search.
bool CapsuleCoreInsideBox(const btCapsuleShape& capsule, const btTransform& tc, const btBoxShape& box,
                          const btTransform& tb) {
    btVector3 axis(0, 0, 0);
    // The half height reaches the centre of each cap, so the two ends span the capsule's inner
    // segment without its radius.
    axis[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3& core = box.getHalfExtentsWithoutMargin();
    // A box is convex, so when both ends are inside, the whole segment between them is too.
    for (const btVector3& end : {tc(axis), tc(-axis)}) {
        btVector3 local = tb.invXform(end);
        if (std::abs(local.x()) > core.x() || std::abs(local.y()) > core.y() || std::abs(local.z()) > core.z()) return false;
    }
    return true;
}

btScalar Gjk(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // The search runs on the shapes' cores; the margins round them, as in Bullet's own test.
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result)) {
        // Cores 1 apart with margins of 0.5 and 0.04 are separated by 0.46. The result goes
        // negative when only the rounded margins overlap.
        return result.distance - a.getMargin() - b.getMargin();
    }
    return -(a.getMargin() + b.getMargin());  // the cores overlap (or the search gave up)
}

}  // namespace

btScalar ConvexSeparation(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                          const btTransform& tb) {
    const int kindA = a.getShapeType();
    const int kindB = b.getShapeType();
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE) {
        return (tb.getOrigin() - ta.getOrigin()).length() - static_cast<const btSphereShape&>(a).getRadius() -
               static_cast<const btSphereShape&>(b).getRadius();
    }
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE) {
        return SphereBox(static_cast<const btSphereShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
    }
    // The same test with the arguments swapped; separation does not depend on the order of the
    // shapes.
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE) {
        return SphereBox(static_cast<const btSphereShape&>(b), tb, static_cast<const btBoxShape&>(a), ta);
    }
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE) {
        return BoxBox(static_cast<const btBoxShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
    }
    if (kindA == CAPSULE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE &&
        CapsuleCoreInsideBox(static_cast<const btCapsuleShape&>(a), ta, static_cast<const btBoxShape&>(b), tb)) {
        // Matches what Gjk returns for overlapping cores, so the shortcut and the search agree on
        // the value.
        return -(a.getMargin() + b.getMargin());
    }
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == CAPSULE_SHAPE_PROXYTYPE &&
        CapsuleCoreInsideBox(static_cast<const btCapsuleShape&>(b), tb, static_cast<const btBoxShape&>(a), ta)) {
        return -(a.getMargin() + b.getMargin());
    }
    // The casts are unchecked, so both shapes must be convex. Capsules not caught by the
    // containment test also end up here.
    return Gjk(static_cast<const btConvexShape&>(a), ta, static_cast<const btConvexShape&>(b), tb);
}

}  // namespace engine::internal
