/*
 * Ties a collider to its physics world: enabling registers it, disabling or destroying it
 * unregisters it, and the setters report changes through ShapeChanged. The _world pointer links
 * the two, and while it is null changes only touch the fields. The triangle helpers at the end
 * serve box-like surfaces, including the bounding box that stands in for shapes without their own
 * AppendTriangles.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    if (_world) _world->Unregister(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    _friction = friction;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = bounciness;
    ShapeChanged();
}

// The search starts at the collider's own object and goes up. A disabled or inactive body is
// passed over, so an enabled one further up can still be found.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsModule* physics = PhysicsModule::Current()) physics->WorldFor(*gameObject()).Register(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void Collider::ShapeChanged() {
    if (_world) _world->Changed(*this);
}

glm::vec3 Collider::WorldCenter() const { return transform()->TransformPoint(ShapeCenter()); }

void Collider::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    Bounds b = bounds();
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the side on each axis, in the numbering AppendBoxTriangles expects: i
        // = 5 has bits 0 and 2 set and gives (+X, -Y, +Z).
        corners[i] = b.center + glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * b.extents;
    }
    AppendBoxTriangles(corners, vertices, indices);
}

void AppendBoxTriangles(const glm::vec3 corners[8], std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
    // Corner i has the +X side in bit 0, +Y in bit 1, +Z in bit 2; each face lists its
    // corners around its edge.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    glm::vec3 middle(0.0f);
    for (int i = 0; i < 8; ++i) middle += corners[i] / 8.0f;
    // Taken before the insert, so the new indices are offset past vertices already in the list.
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), corners, corners + 8);
    for (const auto& face : kFaces) {
        glm::vec3 faceMiddle = (corners[face[0]] + corners[face[1]] + corners[face[2]] + corners[face[3]]) / 4.0f;
        glm::vec3 outward = faceMiddle - middle;
        glm::vec3 normal = glm::cross(corners[face[1]] - corners[face[0]], corners[face[2]] - corners[face[0]]);
        // The face table does not keep one winding, and a mirroring scale would reverse it anyway,
        // so each normal is checked against the direction away from the box's middle. Swapping b
        // and d walks the loop backwards: face {0, 1, 3, 2} of an upright box has normal +Z but
        // lies on the -Z side, so it becomes 0, 2, 3, 1.
        bool flip = glm::dot(normal, outward) < 0.0f;
        int a = face[0], b = face[1], c = face[2], d = face[3];
        if (flip) std::swap(b, d);
        for (int v : {a, b, c, a, c, d}) indices.push_back(base + v);
    }
}

}  // namespace engine
