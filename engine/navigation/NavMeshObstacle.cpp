/*
 * Turns an obstacle's shape and transform into an upright footprint with a height range, and marks
 * the part of the nav-mesh that must be rebuilt when that cut changes. The setters and OnEnable
 * run through Changed, which joins the new box with the one remembered from the last report. The
 * navigation module calls Changed too when the transform's version moves, and Carve when it
 * gathers a build.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/serialization/Register.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(NavMeshObstacle);

namespace {
constexpr int kCylinderSides = 8;
}

void NavMeshObstacle::SetShape(NavMeshObstacleShape shape) {
    _shape = shape;
    Changed();
}
void NavMeshObstacle::SetCenter(const glm::vec3& center) {
    _center = center;
    Changed();
}
void NavMeshObstacle::SetSize(const glm::vec3& size) {
    _size = size;
    Changed();
}
void NavMeshObstacle::SetRadius(float radius) {
    _radius = radius;
    Changed();
}
void NavMeshObstacle::SetHeight(float height) {
    _height = height;
    Changed();
}
void NavMeshObstacle::SetCarving(bool carve) {
    if (_carve == carve) return;
    _carve = carve;
    Changed();
}

NavMeshCarve NavMeshObstacle::Carve() const {
    NavMeshCarve carve;
    Transform* t = transform();
    glm::vec3 scale = glm::abs(t->lossyScale());
    glm::vec3 c = t->TransformPoint(_center);
    glm::quat r = t->rotation();
    float halfHeight;
    if (_shape == NavMeshObstacleShape::Box) {
        glm::vec3 h = glm::abs(_size) * scale * 0.5f;
        halfHeight = h.y;
        // The footprint turns with the object's yaw; obstacles stand upright.
        glm::vec3 ax = r * glm::vec3(h.x, 0, 0), az = r * glm::vec3(0, 0, h.z);
        // Dropping y after the rotation leaves the ground projection of both half axes, so a
        // tilted box gets a shorter footprint.
        ax.y = az.y = 0.0f;
        carve.footprint = {c - ax - az, c + ax - az, c + ax + az, c - ax + az};
    } else {
        float radius = std::abs(_radius) * std::max(scale.x, scale.z);
        halfHeight = std::abs(_height) * scale.y * 0.5f;
        for (int i = 0; i < kCylinderSides; ++i) {
            // Corners lie 45 degrees apart. With radius 0.5 they sit at 0.5 / cos(22.5°), about
            // 0.541, which puts the middle of each side exactly on the circle.
            float a = glm::two_pi<float>() * static_cast<float>(i) / kCylinderSides;
            // Outside the circle, so the cut covers it.
            float outer = radius / std::cos(glm::pi<float>() / kCylinderSides);
            carve.footprint.push_back(c + glm::vec3(std::cos(a), 0, std::sin(a)) * outer);
        }
    }
    for (glm::vec3& p : carve.footprint) p.y = c.y;
    carve.minY = c.y - halfHeight;
    carve.maxY = c.y + halfHeight;
    glm::vec3 lo(carve.footprint[0].x, carve.minY, carve.footprint[0].z), hi(lo.x, carve.maxY, lo.z);
    for (const glm::vec3& p : carve.footprint) {
        lo.x = std::min(lo.x, p.x);
        lo.z = std::min(lo.z, p.z);
        hi.x = std::max(hi.x, p.x);
        hi.z = std::max(hi.z, p.z);
    }
    carve.bounds = Bounds::FromMinMax(lo, hi);
    return carve;
}

void NavMeshObstacle::Changed() {
    NavigationModule* nav = NavigationModule::Current();
    // An inactive obstacle records nothing here; OnEnable reports its current state later.
    if (!nav || !isActiveAndEnabled()) return;
    _version = transform()->Version();
    Bounds now = Carve().bounds;
    Bounds region = now;
    if (_hasCarved) region.Encapsulate(_carved);
    // _hasCarved counts as well as _carve: switching carving off must still rebuild the old place
    // to fill the hole.
    if (_carve || _hasCarved) nav->MarkDirty(region);
    _carved = now;
    _hasCarved = _carve;
}

void NavMeshObstacle::OnEnable() {
    if (NavigationModule* nav = NavigationModule::Current()) nav->Add(this);
    Changed();
}

void NavMeshObstacle::OnDisable() {
    NavigationModule* nav = NavigationModule::Current();
    if (!nav) return;
    nav->Remove(this);
    // The remembered box is marked directly, because Changed does nothing for an inactive
    // obstacle.
    if (_hasCarved) nav->MarkDirty(_carved);
    _hasCarved = false;
}

}  // namespace engine
