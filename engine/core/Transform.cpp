/*
 * Keeps each transform's local pose as the stored truth and works out its world pose on demand.
 * Setters write the local fields and call Changed, which raises the version of the transform and
 * its whole subtree; world getters with a parent go through RefreshWorld, which rebuilds the
 * cached values once the version has moved on. World-space setters convert through the parent
 * first, so they too end in local values. SetParent also keeps child lists and scene roots in
 * step, then has the lifecycle work out active state again.
 */
#include "engine/core/Transform.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Brings an angle into [0, 360): -30 becomes 330. Values within 1e-4 of a full turn snap to 0,
// since a tiny negative plus 360 can round to exactly 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

// A zero divisor gives 0 on that axis instead of infinity, so a child of a flattened parent keeps
// a finite local scale.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = b[i] != 0.0f ? a[i] / b[i] : 0.0f;
    return r;
}

}  // namespace

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first: Z, then X, then Y. ToEuler undoes exactly this order, so
    // the two must change together.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[col][row]; the rotation is Ry * Rx * Rz.
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp above keeps a rounding error just past 1 from turning asin into NaN.
    float x = std::asin(sx);
    float y, z;
    // Past about 89.7 degrees of pitch, yaw and roll turn about nearly the same axis and the usual
    // atan2 inputs shrink towards zero.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Roll is fixed at 0 and yaw carries the combined turn: angles (90, 50, 20) read back as
        // (90, 30, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::RefreshWorld() const {
    // Comparing its own version is enough, because Changed bumps descendants too. The cached
    // version starts at all ones, so the first read computes.
    if (_worldVersion == _version) return;
    // Translation, rotation and scale laid straight into one matrix (the same numbers as the
    // product of the three; an animated rig works out thousands of these a frame).
    glm::mat4 local = glm::mat4_cast(_localRotation);
    // Scaling the columns puts scale before rotation, as multiplying by a scale matrix on the
    // right would.
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = glm::vec4(_localPosition, 1.0f);
    if (_parent) {
        // The parent must be current before its cache is read. The climb stops at the first
        // ancestor whose cache still holds.
        _parent->RefreshWorld();
        _localToWorld = _parent->_localToWorld * local;
        _worldRotation = _parent->_worldRotation * _localRotation;
        // A per-axis product that ignores rotation, so under a rotated, unevenly scaled parent it
        // only approximates what the matrix holds.
        _worldScale = _parent->_worldScale * _localScale;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldVersion = _version;
}

glm::mat4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return _localToWorld;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    if (!_parent) return _localPosition;
    RefreshWorld();
    return glm::vec3(_localToWorld[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    _localPosition = _parent ? glm::vec3(_parent->worldToLocalMatrix() * glm::vec4(position, 1.0f)) : position;
    Changed();
}

glm::quat Transform::rotation() const {
    if (!_parent) return _localRotation;
    RefreshWorld();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // Normalizing keeps rounding errors from building up over repeated turns.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * rotation : rotation);
    Changed();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
    if (!_parent) return _localScale;
    RefreshWorld();
    return _worldScale;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    Changed();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    _localRotation = glm::normalize(rotation);
    Changed();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    Changed();
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(const glm::vec3& direction) {
    if (glm::length(direction) < 1e-6f) return;
    LookAt(position() + direction);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // When the direction lies within about 0.8 degrees of the up axis, the two no longer fix a
    // roll; +Z stands in for the default up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH builds a rotation whose +Z points along dir, as the platform expects.
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::Translate(const glm::vec3& delta) { SetPosition(position() + delta); }

// Multiplying on the right turns about the transform's own axes; on the left it would turn about
// the parent's.
void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(_localRotation * FromEuler(eulerDegrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}
// Uses rotation alone, so position and scale have no effect and the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Only a transform with children can have the new parent below it; a new object placed
    // under the end of a long chain must not walk the chain.
    if (parent == this || (!_children.empty() && parent && parent->IsChildOf(this))) {
        Log::Error("Cannot parent '{}' under its own descendant '{}'", gameObject()->name(), parent->gameObject()->name());
        return;
    }
    // The world pose has to be read before _parent changes, since these getters go through it.
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    GameObject* go = gameObject();
    // An object sits either in its parent's child list or among its scene's roots, so it leaves
    // one before joining the other.
    if (_parent) {
        std::erase(_parent->_children, this);
    } else {
        go->scene()->RemoveRoot(go);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        if (parent->gameObject()->scene() != go->scene()) parent->gameObject()->scene()->Adopt(go);
    } else {
        go->scene()->AddRoot(go);
    }
    // The fields are written directly so that Changed runs once, below. Only the parent's pose is
    // read here.
    if (worldPositionStays) {
        _localPosition = parent ? glm::vec3(parent->worldToLocalMatrix() * glm::vec4(worldPos, 1.0f)) : worldPos;
        _localRotation = glm::normalize(parent ? glm::inverse(parent->rotation()) * worldRot : worldRot);
        // World scale 6 under a parent of world scale 2 becomes local scale 3.
        _localScale = parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale;
    }
    Changed();
    // Comes last because it may run enable and disable hooks, which should see the finished links
    // and pose.
    Engine::Current().lifecycle().HierarchyChanged(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

// The walk starts at the transform itself, so it counts as its own child; SetParent relies on this
// only for descendants.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

// Takes one name per pass and the first child that matches, without going back to try a sibling of
// the same name. An empty path gives this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    const auto& roots = gameObject()->scene()->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        gameObject()->scene()->AddRoot(gameObject(), std::max(index, 0));
        return;
    }
    auto& list = _parent->_children;
    // Taken out first, so the index counts the other children: moving A to 1 in A, B, C gives B,
    // A, C.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// For a parented transform the huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Bumps the entire subtree at once but computes no world values, so several changes in a row cost
// one refresh at the next read.
void Transform::Changed() {
    ++_version;
    for (Transform* child : _children) child->Changed();
}

}  // namespace engine
