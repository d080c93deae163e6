/*
 * Turns a camera into the matrices and frustum planes a frame is drawn with, and tests boxes
 * against those planes. The boxes must be in world space, which is what TransformBounds makes of a
 * local box.
 */
#include "engine/render/RenderView.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

RenderView RenderView::Of(const Camera& camera, int width, int height) {
    RenderView v;
    // At least one pixel each way, so the aspect ratio never divides by zero.
    v.width = std::max(width, 1);
    v.height = std::max(height, 1);
    const Transform* t = camera.transform();
    v.position = t->position();
    v.forward = t->forward();
    v.up = t->up();
    v.right = t->right();
    // The camera looks along +Z with +X to its right; OpenGL's eye space looks along -Z, so
    // the depth axis flips. Its scale must not distort the picture: only its pose counts.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), v.position) * glm::mat4_cast(t->rotation());
    v.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
    const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    if (camera.orthographic()) {
        float h = camera.orthographicSize();
        v.projection = glm::ortho(-h * aspect, h * aspect, -h, h, camera.nearClipPlane(), camera.farClipPlane());
    } else {
        v.projection = glm::perspective(glm::radians(camera.fieldOfView()), aspect, camera.nearClipPlane(), camera.farClipPlane());
    }
    v.viewProjection = v.projection * v.view;
    // glm indexes columns, so after the transpose m[i] is row i. A point is inside when -w <= x <=
    // w, which makes row 3 plus row 0 the left plane and row 3 minus row 0 the right.
    const glm::mat4 m = glm::transpose(v.viewProjection);
    v.planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& p : v.planes) p /= glm::length(glm::vec3(p));
    return v;
}

bool RenderView::Sees(const Bounds& bounds) const {
    for (const glm::vec4& p : planes) {
        glm::vec3 n(p);
        // The box's half-size along the normal: extents (1, 2, 3) against (0, 1, 0) reach 2, so
        // the box is out once its centre is more than 2 behind the plane.
        float reach = glm::dot(glm::abs(n), bounds.extents);
        if (glm::dot(n, bounds.center) + p.w < -reach) return false;
    }
    return true;
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& matrix) {
    Bounds out;
    out.center = glm::vec3(matrix * glm::vec4(local.center, 1.0f));
    const glm::mat3 m(matrix);
    // Absolute values keep the extents positive under rotation: (2, 1, 1) turned 90 degrees about
    // Y becomes (1, 1, 2).
    const glm::mat3 a(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
    out.extents = a * local.extents;
    return out;
}

}  // namespace engine
