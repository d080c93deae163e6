/*
 * Samples the cone with evenly spaced rays and turns their end points into a triangle fan around
 * the object. CastFan collects the points through ViewCast and, where two neighbours disagree, has
 * FindEdge narrow the gap; DrawFieldOfView then converts them to local space and refills the one
 * mesh made in Start. Angle and radius come from the Detection, so the drawing follows the sense
 * it shows.
 */
#include "world/stealth/FieldOfViewDrawer.h"

#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Register.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(FieldOfViewDrawer);

// Yaw 0 points along +z and yaw 90 along +x.
glm::vec3 FieldOfViewDrawer::DirFromAngle(float angleInDegrees) {
    const float a = glm::radians(angleInDegrees);
    return {std::sin(a), 0.0f, std::cos(a)};
}

void FieldOfViewDrawer::Start() {
    _viewMesh = engine::ContentStore::Instance().CreateAsset<engine::Mesh>("View Mesh");
    if (engine::MeshFilter* filter = _viewMeshFilter.Get()) filter->SetMesh(_viewMesh.Get());
}

void FieldOfViewDrawer::OnDestroy() {
    // The mesh was created by this component in Start, so it is released here.
    if (engine::Mesh* mesh = _viewMesh.Get()) engine::ContentStore::Instance().Release(mesh);
}

void FieldOfViewDrawer::Disable() {
    _enabled = false;
    if (engine::Mesh* mesh = _viewMesh.Get()) mesh->Clear();
}

void FieldOfViewDrawer::LateUpdate() {
    if (_detection && _enabled) DrawFieldOfView();
}

std::vector<glm::vec3> FieldOfViewDrawer::CastFan() {
    std::vector<glm::vec3> points;
    Detection* detection = _detection.Get();
    if (!detection) return points;
    const float angle = detection->Angle();
    // At least one step, so a narrow cone or a low resolution never divides by zero.
    const int stepCount = std::max(1, static_cast<int>(std::lround(angle * _meshResolution)));
    // A 90 degree cone at resolution 1 gives 90 steps of one degree and 91 rays, as both borders
    // get one.
    const float stepAngle = angle / static_cast<float>(stepCount);
    const float yaw = transform()->eulerAngles().y;
    _rayCount = stepCount + 1;
    ViewCastInfo previous;
    for (int i = 0; i <= stepCount; ++i) {
        const ViewCastInfo cast = ViewCast(yaw - angle / 2.0f + stepAngle * static_cast<float>(i));
        if (i > 0 && IsEdge(previous, cast)) {
            const EdgeInfo edge = FindEdge(previous, cast);
            // A zero vector marks a side the bisection never landed on, so it is left out of the
            // outline.
            if (edge.pointA != glm::vec3(0.0f)) points.push_back(edge.pointA);
            if (edge.pointB != glm::vec3(0.0f)) points.push_back(edge.pointB);
        }
        points.push_back(cast.point);
        previous = cast;
    }
    return points;
}

bool FieldOfViewDrawer::IsEdge(const ViewCastInfo& a, const ViewCastInfo& b) const {
    // Two hits further apart than the threshold count as separate surfaces; two misses never form
    // an edge.
    return a.hit != b.hit || (a.hit && b.hit && std::abs(a.dst - b.dst) > _edgeDstThreshold);
}

void FieldOfViewDrawer::DrawFieldOfView() {
    const std::vector<glm::vec3> points = CastFan();
    engine::Mesh* mesh = _viewMesh.Get();
    if (!mesh) return;
    const size_t k = points.size();
    // Vertex 0 stays at the local origin as the fan's tip, which shifts each point up by one: 91
    // points make 92 vertices and 90 triangles.
    _vertices.assign(k + 1, glm::vec3(0.0f));
    for (size_t j = 0; j < k; ++j) _vertices[j + 1] = transform()->InverseTransformPoint(points[j]);
    _triangles.clear();
    for (size_t j = 0; j + 1 < k; ++j) {
        const int v = static_cast<int>(j);
        _triangles.insert(_triangles.end(), {0, v + 1, v + 2});
    }
    mesh->Clear();
    mesh->SetVertices(_vertices);
    mesh->SetTriangles(_triangles);
    mesh->RecalculateNormals();
}

FieldOfViewDrawer::ViewCastInfo FieldOfViewDrawer::ViewCast(float globalAngle) const {
    const float radius = _detection ? _detection->Radius() : 0.0f;
    const glm::vec3 direction = DirFromAngle(globalAngle);
    const glm::vec3 own = transform()->position();
    // The start moves back by the offset and the ray grows by as much, so its reach is still the
    // radius. With offset 0.2 and radius 5, a hit at 3.2 is reported as 3.0 from the object.
    const glm::vec3 origin = own - direction * _startPositionOffset;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, direction, hit, _startPositionOffset + radius, _obstacleMask,
                                 engine::QueryTriggerInteraction::Ignore)) {
        return {true, hit.point, hit.distance - _startPositionOffset, globalAngle};
    }
    return {false, own + direction * radius, radius, globalAngle};
}

// Halves the angle between the two rays on each pass: four passes shrink a one degree gap to
// 0.0625. Each side keeps the last point found on it, and with no passes both stay zero.
FieldOfViewDrawer::EdgeInfo FieldOfViewDrawer::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    EdgeInfo edge;
    for (int i = 0; i < _edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2.0f;
        const ViewCastInfo cast = ViewCast(angle);
        const bool sameSide = cast.hit == minViewCast.hit && std::abs(minViewCast.dst - cast.dst) <= _edgeDstThreshold;
        if (sameSide) {
            minAngle = angle;
            edge.pointA = cast.point;
        } else {
            maxAngle = angle;
            edge.pointB = cast.point;
        }
    }
    return edge;
}

}  // namespace game
