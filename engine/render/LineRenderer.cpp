/*
 * Turns a list of points into a strip of quads facing the camera, rebuilt on each Submit that the
 * view can see. WorldPoint brings the points into world space for both the bounds and the ribbon.
 * The bounds decide whether the line is drawn, and their centre gives the one depth passed on for
 * the whole line.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(LineRenderer);

LineRenderer::LineRenderer() = default;

// Defined here, where Mesh is complete: the header only declares it, and unique_ptr needs the full
// type to delete it.
LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f)); }

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _positions[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index >= 0 && index < positionCount()) _positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) { _positions = positions; }

glm::vec3 LineRenderer::WorldPoint(size_t index) const {
    return _useWorldSpace ? _positions[index] : transform()->TransformPoint(_positions[index]);
}

Bounds LineRenderer::bounds() const {
    if (_positions.empty()) return Bounds(transform()->position(), glm::vec3(0.0f));
    glm::vec3 lo = WorldPoint(0), hi = lo;
    for (size_t i = 1; i < _positions.size(); ++i) {
        lo = glm::min(lo, WorldPoint(i));
        hi = glm::max(hi, WorldPoint(i));
    }
    Bounds b = Bounds::FromMinMax(lo, hi);
    // The ribbon reaches past its points by half its width, so the wider end pads the box;
    // otherwise culling could drop a line whose edge still shows.
    b.Expand(std::max(_startWidth, _endWidth));
    return b;
}

void LineRenderer::Submit(DrawList& list, const RenderView& view) {
    const size_t n = _positions.size();
    // A segment needs two points, and this also keeps the division by n - 1 below from being one
    // by zero.
    if (n < 2) return;
    const Bounds box = bounds();
    if (!view.Sees(box)) return;
    FrameGeometry ribbon;
    ribbon.vertices.resize(n * 2);
    ribbon.colors.resize(n * 2);
    ribbon.uv.resize(n * 2);
    ribbon.indices.reserve((n - 1) * 6);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = WorldPoint(i);
        // Inner points take the direction from the neighbour before to the one after, which evens
        // out the bends; the ends use their single segment.
        const glm::vec3 along = WorldPoint(std::min(i + 1, n - 1)) - WorldPoint(i > 0 ? i - 1 : 0);
        glm::vec3 side = glm::cross(along, view.position - p);
        const float length = glm::length(side);
        // A segment pointing at the camera has no side of its own: use the screen's.
        side = length > 1e-6f ? side / length : view.right;
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const float half = 0.5f * (_startWidth + (_endWidth - _startWidth) * t);
        ribbon.vertices[i * 2] = p - side * half;
        ribbon.vertices[i * 2 + 1] = p + side * half;
        ribbon.colors[i * 2] = ribbon.colors[i * 2 + 1] = Color::Lerp(_startColor, _endColor, t);
        ribbon.uv[i * 2] = {t, 0.0f};
        ribbon.uv[i * 2 + 1] = {t, 1.0f};
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i + 1; for i = 1 the quad is the triangles 2, 3, 5 and
            // 2, 5, 4.
            const int a = static_cast<int>(i * 2);
            ribbon.indices.insert(ribbon.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    SubmitFrameGeometry(_ribbon, "Line", ribbon, view.Depth(box.center), list);
}

}  // namespace engine
