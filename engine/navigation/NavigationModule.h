#pragma once

#include "engine/core/EngineModule.h"
#include "engine/navigation/NavMeshBackend.h"
#include "engine/navigation/NavMeshBuildInput.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

/// The engine's navigation: the nav-mesh (built when a scene loads, from its walkable
/// surfaces, with carving obstacles cut out), the area table, and the agents, which move in
/// the frame's navigation phase after routines. Nothing is built until a surface or a query
/// needs it; once built, surfaces enabled or disabled and obstacles changed are rebuilt
/// around in the next navigation phase. Settings come from navigation.json in the content root when there is one:
///   {"areas": {"3": "Grass"}, "areaCosts": {"3": 2.0},
///    "build": {"agentRadius": 0.5, "agentHeight": 2, "agentClimb": 0.4, "agentSlope": 45,
///              "cellSize": 0.2, "cellHeight": 0.1, "tileSize": 64}}
class NavigationModule : public EngineModule {
public:
    static constexpr int kMaxAreas = 16;
    static constexpr int kNotWalkable = 1;

    explicit NavigationModule(const std::filesystem::path& contentRoot = {});
    ~NavigationModule() override;

    /// The current engine's module, or null when no engine runs.
    static NavigationModule* Current();

    void Navigation(float deltaTime) override;
    void SceneLoaded(Scene& scene) override;

    /// The backend, the Detour one unless replaced.
    NavMeshBackend& Backend();
    void SetBackend(std::unique_ptr<NavMeshBackend> backend);
    /// Bumped whenever the mesh changes; agents re-place themselves when it moves on.
    uint64_t Generation() const { return _generation; }

    void Build();
    /// Rebuilds the region, and wherever surfaces or obstacles changed since the last build.
    void RebuildRegion(const Bounds& region);
    /// Builds the mesh the first time it is needed, if there is anything to build from.
    void EnsureBuilt();
    NavMeshBuildSettings& BuildSettings() { return _settings; }

    int AreaFromName(std::string_view name) const;
    const std::string& AreaName(int area) const;
    void SetAreaName(int area, std::string name);
    float AreaCost(int area) const;
    void SetAreaCost(int area, float cost);
    NavQueryFilter Filter(int areaMask) const;

    void Add(NavMeshAgent* agent);
    void Remove(NavMeshAgent* agent);
    void Add(NavMeshSurface* surface);
    void Remove(NavMeshSurface* surface);
    void Add(NavMeshObstacle* obstacle);
    void Remove(NavMeshObstacle* obstacle);
    /// A carving obstacle changed inside the region: it is rebuilt in the next navigation phase.
    void MarkDirty(const Bounds& region);

private:
    void LoadSettings(const std::filesystem::path& file);
    /// What a build reads; notes on each surface where its geometry lies.
    NavMeshBuildInput Gather();
    void Rebuild(std::optional<Bounds> region);
    void TrackObstacles();

    NavMeshBuildSettings _settings;
    std::array<std::string, kMaxAreas> _areaNames;
    std::array<float, kMaxAreas> _areaCosts;
    std::unique_ptr<NavMeshBackend> _backend;
    bool _built = false;
    uint64_t _generation = 1;
    std::optional<Bounds> _dirty;
    std::vector<NavMeshAgent*> _agents;
    std::vector<NavMeshSurface*> _surfaces;
    // Enabled since the last build: their geometry is not in the mesh yet.
    std::vector<NavMeshSurface*> _joined;
    std::vector<NavMeshObstacle*> _obstacles;
};

}  // namespace engine
