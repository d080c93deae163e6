/*
 * Converts points between world, viewport (0 to 1 across the screen) and pixel space, and builds
 * rays from them. The world conversions rest on HalfExtent, and the screen versions go through
 * viewport space. In all of them z is the depth along the camera's view axis. Enabled cameras also
 * register in a shared list that main() searches.
 */
#include "engine/camera/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/serialization/Register.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(Camera);

namespace {

// Holds plain pointers without owning them; OnEnable and OnDisable keep them current.
std::vector<Camera*>& LiveList() {
    static std::vector<Camera*> live;
    return live;
}

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }

}  // namespace

float Camera::aspect() const { return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f; }

glm::vec2 Camera::HalfExtent() const {
    // Orthographic extents are world units; perspective ones are per unit of depth, so a 90 degree
    // view gives 1, or 10 at depth 10.
    float halfHeight = _orthographic ? _orthographicSize : std::tan(glm::radians(_fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    Transform* t = transform();
    // Only position and rotation are used, so the transform's scale has no effect.
    glm::vec3 local = glm::inverse(t->rotation()) * (world - t->position());
    glm::vec2 half = HalfExtent();
    glm::vec2 plane(local.x, local.y);
    if (!_orthographic) {
        // A point level with the camera has no projection, so the centre is returned instead of
        // dividing by zero.
        if (local.z == 0.0f) return {0.5f, 0.5f, 0.0f};
        plane /= local.z;
    }
    // With a half width of 10, a local x of 5 lands at 0.75. Behind a perspective camera z is
    // negative and x and y come out mirrored.
    glm::vec2 vp = glm::vec2(0.5f) + plane / half * 0.5f;
    return {vp.x, vp.y, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::vec2 half = HalfExtent();
    glm::vec2 plane = (glm::vec2(viewport) - glm::vec2(0.5f)) * 2.0f * half;
    if (!_orthographic) plane *= viewport.z;
    Transform* t = transform();
    return t->position() + t->rotation() * glm::vec3(plane, viewport.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    glm::vec2 s = glm::vec2(viewport) * ScreenSize();
    return {s.x, s.y, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    glm::vec2 size = ScreenSize();
    return {size.x > 0 ? screen.x / size.x : 0.0f, size.y > 0 ? screen.y / size.y : 0.0f, screen.z};
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, _nearClipPlane});
    // Orthographic rays run parallel from the near plane, while perspective rays all start at the
    // camera's position.
    if (_orthographic) return {nearPoint, transform()->forward()};
    glm::vec3 origin = transform()->position();
    return {origin, glm::normalize(nearPoint - origin)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera* Camera::main() {
    // With several tagged cameras, the one enabled earliest wins.
    for (Camera* c : LiveList()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

// This is the live list itself, so enabling or disabling a camera while looping over it
// invalidates the loop.
const std::vector<Camera*>& Camera::allCameras() { return LiveList(); }

void Camera::OnEnable() { LiveList().push_back(this); }

void Camera::OnDisable() { std::erase(LiveList(), this); }

}  // namespace engine
