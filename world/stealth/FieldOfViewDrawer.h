#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "world/stealth/Detection.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

/// Draws what an NPC's eyes cover as a flat fan clipped by walls: a fan of rays across the
/// cone, with the edges of whatever cuts it found by bisection between neighbouring rays, so
/// the player sees where not to walk. Rebuilt once per frame after every component's update.
class FieldOfViewDrawer : public engine::Component {
public:
    struct ViewCastInfo {
        bool hit = false;
        glm::vec3 point{0.0f};
        float dst = 0.0f;
        /// World yaw in degrees.
        float angle = 0.0f;
    };
    struct EdgeInfo {
        glm::vec3 pointA{0.0f};
        glm::vec3 pointB{0.0f};
    };

    bool Enabled() const { return _enabled; }
    void Enable() { _enabled = true; }
    /// Stops drawing and empties the mesh.
    void Disable();
    engine::Mesh* ViewMesh() const { return _viewMesh.Get(); }
    Detection* GetDetection() const { return _detection.Get(); }
    /// The rays of the last drawing (not counting those that refined edges).
    int RayCount() const { return _rayCount; }

    /// The fan's outline as the cone stands now, in world space: one point per ray, with the
    /// two sides of each edge found between neighbouring rays.
    std::vector<glm::vec3> CastFan();
    ViewCastInfo ViewCast(float globalAngle) const;
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const;
    /// The horizontal direction of a world yaw in degrees.
    static glm::vec3 DirFromAngle(float angleInDegrees);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("obstacleMask", _obstacleMask);
        f("_detection", _detection);
        f("_startPositionOffset", _startPositionOffset);
        f("meshResolution", _meshResolution);
        f("edgeResolveIterations", _edgeResolveIterations);
        f("edgeDstThreshold", _edgeDstThreshold);
        f("viewMeshFilter", _viewMeshFilter);
        f("Enabled", _enabled);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Enable", &FieldOfViewDrawer::Enable);
        m("Disable", &FieldOfViewDrawer::Disable);
    }

private:
    void DrawFieldOfView();
    bool IsEdge(const ViewCastInfo& a, const ViewCastInfo& b) const;

    engine::LayerMask _obstacleMask{~0};
    engine::Ref<Detection> _detection;
    float _startPositionOffset = 0.0f;
    float _meshResolution = 1.0f;
    int _edgeResolveIterations = 4;
    float _edgeDstThreshold = 0.5f;
    engine::Ref<engine::MeshFilter> _viewMeshFilter;
    engine::Ref<engine::Mesh> _viewMesh;
    bool _enabled = true;
    int _rayCount = 0;
    std::vector<glm::vec3> _vertices;
    std::vector<int> _triangles;
};

}  // namespace game
