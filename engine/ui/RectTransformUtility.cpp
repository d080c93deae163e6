/*
 * Converts between screen points and a rectangle's own space. Each conversion first picks a path:
 * either world coordinates serve directly as screen coordinates, or the main camera projects
 * corners and casts rays. The containment and centre queries build on ScreenCorners and fail when
 * it does. Outputs are meaningful only when the result is true.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A rectangle under no canvas takes the direct path too.
bool UsesCamera(const RectTransform* rect) {
    Canvas* canvas = rect->canvas();
    return canvas && !canvas->isScreenSpace();
}

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// A point is inside when no two edges see it on opposite sides, so either winding works. A point
// on an edge gives 0, sets neither flag and counts as inside.
bool InConvexQuad(const std::array<glm::vec2, 4>& q, const glm::vec2& p) {
    bool positive = false, negative = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
        if (c > 0.0f) positive = true;
        if (c < 0.0f) negative = true;
    }
    // The cross product of the diagonals is twice the signed area. Without this test a quad
    // collapsed to one point would contain every point, as all its edge products are 0.
    float area = Cross(q[2] - q[0], q[3] - q[1]);
    return area != 0.0f && !(positive && negative);
}

}  // namespace

bool RectTransformUtility::ScreenCorners(const RectTransform* rect, std::array<glm::vec2, 4>& corners) {
    if (!rect) return false;
    std::array<glm::vec3, 4> world;
    rect->GetWorldCorners(world);
    if (!UsesCamera(rect)) {
        for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(world[i]);
        return true;
    }
    Camera* camera = Camera::main();
    if (!camera) return false;
    for (int i = 0; i < 4; ++i) {
        glm::vec3 s = camera->WorldToScreenPoint(world[i]);
        // One corner that fails this test fails the whole query, and corners may then be partly
        // written.
        if (s.z <= 0.0f) return false;
        corners[i] = glm::vec2(s);
    }
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screenPoint) {
    std::array<glm::vec2, 4> corners;
    return ScreenCorners(rect, corners) && InConvexQuad(corners, screenPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                              glm::vec2& localPoint) {
    if (!rect) return false;
    rect->Sync();
    Transform* t = rect->transform();
    if (!UsesCamera(rect)) {
        localPoint = glm::vec2(t->InverseTransformPoint(glm::vec3(screenPoint, 0.0f)));
        return true;
    }
    Camera* camera = Camera::main();
    if (!camera) return false;
    Ray ray = camera->ScreenPointToRay(glm::vec3(screenPoint, 0.0f));
    glm::vec3 normal = t->forward();
    float along = glm::dot(ray.direction, normal);
    // A ray parallel to the rectangle's plane has no single meeting point, and the division below
    // would be by zero.
    if (along == 0.0f) return false;
    float distance = glm::dot(t->position() - ray.origin, normal) / along;
    // The plane is met behind the ray's origin.
    if (distance < 0.0f) return false;
    localPoint = glm::vec2(t->InverseTransformPoint(ray.origin + ray.direction * distance));
    return true;
}

bool RectTransformUtility::ScreenCenter(const RectTransform* rect, glm::vec2& center) {
    std::array<glm::vec2, 4> corners;
    if (!ScreenCorners(rect, corners)) return false;
    center = (corners[0] + corners[2]) * 0.5f;
    return true;
}

}  // namespace engine
