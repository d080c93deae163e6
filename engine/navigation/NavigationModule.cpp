/*
 * Decides when the nav-mesh is built, rebuilt or dropped, and hands its input to a backend.
 * Surfaces, obstacles and agents register through Add and Remove. Changes after a build collect in
 * a dirty box and a list of joined surfaces, which Navigation spends in one regional rebuild
 * before it steps the agents. Gather serves both kinds of build and notes on each surface where
 * its geometry went, which a later removal relies on.
 */
#include "engine/navigation/NavigationModule.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/internal/DetourNavMeshBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace engine {

namespace {

constexpr const char* kSettingsFile = "navigation.json";

// An empty optional means "no region yet", so the first box is taken as it is instead of being
// joined to a default one.
void Grow(std::optional<Bounds>& region, const Bounds& more) {
    if (region) {
        region->Encapsulate(more);
    } else {
        region = more;
    }
}

bool ValidArea(int area) { return area >= 0 && area < NavigationModule::kMaxAreas; }

int ParseIndex(const std::string& key) {
    try {
        size_t used = 0;
        int value = std::stoi(key, &used);
        // stoi stops at the first character it cannot use: "3x" gives 3 with one of two characters
        // read, so the key is refused with -1, which ValidArea then rejects.
        return used == key.size() ? value : -1;
    } catch (...) {
        return -1;
    }
}

}  // namespace

NavigationModule::NavigationModule(const std::filesystem::path& contentRoot) {
    _areaNames[0] = "Walkable";
    _areaNames[kNotWalkable] = "Not Walkable";
    _areaNames[2] = "Jump";
    _areaCosts.fill(1.0f);
    _areaCosts[2] = 2.0f;
    if (!contentRoot.empty()) LoadSettings(contentRoot / kSettingsFile);
}

NavigationModule::~NavigationModule() = default;

NavigationModule* NavigationModule::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetModule<NavigationModule>() : nullptr;
}

void NavigationModule::LoadSettings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file);
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, which
    // the next test catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Navigation settings {} are not a JSON object; defaults are used", file.string());
        return;
    }
    if (auto areas = doc.find("areas"); areas != doc.end() && areas->is_object()) {
        for (auto& [key, name] : areas->items()) {
            int area = ParseIndex(key);
            if (!ValidArea(area) || !name.is_string()) {
                Log::Error("{}: area '{}' must be a number 0..15 with a text name", file.string(), key);
                continue;
            }
            _areaNames[area] = name.get<std::string>();
        }
    }
    if (auto costs = doc.find("areaCosts"); costs != doc.end() && costs->is_object()) {
        for (auto& [key, cost] : costs->items()) {
            int area = ParseIndex(key);
            if (!ValidArea(area) || !cost.is_number() || cost.get<float>() < 1.0f) {
                Log::Error("{}: the cost of area '{}' must be a number of at least 1", file.string(), key);
                continue;
            }
            _areaCosts[area] = cost.get<float>();
        }
    }
    if (auto build = doc.find("build"); build != doc.end() && build->is_object()) {
        auto read = [&](const char* key, auto& value) {
            auto it = build->find(key);
            if (it == build->end()) return;
            if (it->is_number()) {
                value = it->get<std::decay_t<decltype(value)>>();
            } else {
                Log::Error("{}: build setting '{}' must be a number", file.string(), key);
            }
        };
        read("agentRadius", _settings.agentRadius);
        read("agentHeight", _settings.agentHeight);
        read("agentClimb", _settings.agentClimb);
        read("agentSlope", _settings.agentSlope);
        read("cellSize", _settings.cellSize);
        read("cellHeight", _settings.cellHeight);
        read("tileSize", _settings.tileSize);
    }
}

NavMeshBackend& NavigationModule::Backend() {
    if (!_backend) _backend = std::make_unique<internal::DetourNavMeshBackend>();
    return *_backend;
}

void NavigationModule::SetBackend(std::unique_ptr<NavMeshBackend> backend) {
    _backend = std::move(backend);
    // The new backend has not been given this module's geometry, so the next EnsureBuilt must run
    // a full build.
    _built = false;
    ++_generation;
}

NavMeshBuildInput NavigationModule::Gather() {
    NavMeshBuildInput input;
    input.settings = _settings;
    for (NavMeshSurface* surface : _surfaces) {
        const size_t first = input.sources.size();
        surface->Collect(input.sources);
        // Cleared before it grows again, so a surface that gave no geometry this time ends with no
        // box and its later removal marks nothing.
        surface->_inMesh.reset();
        for (size_t i = first; i < input.sources.size(); ++i) Grow(surface->_inMesh, input.sources[i].bounds);
    }
    for (NavMeshObstacle* obstacle : _obstacles) {
        if (obstacle->carving()) input.carves.push_back(obstacle->Carve());
    }
    return input;
}

void NavigationModule::Build() {
    Backend().Build(Gather());
    _built = true;
    // A full build has just read each registered surface and obstacle, so pending changes are
    // already in the mesh.
    _dirty.reset();
    _joined.clear();
    ++_generation;
}

void NavigationModule::RebuildRegion(const Bounds& region) {
    if (!_built) {
        Build();
        return;
    }
    Rebuild(region);
}

void NavigationModule::Rebuild(std::optional<Bounds> region) {
    // Gather must come first: it writes the _inMesh boxes that the loop below reads to learn where
    // the joined surfaces lie.
    NavMeshBuildInput input = Gather();
    for (NavMeshSurface* surface : _joined) {
        if (surface->_inMesh) Grow(region, *surface->_inMesh);
    }
    if (_dirty) Grow(region, *_dirty);
    _joined.clear();
    _dirty.reset();
    // Nothing to do when no region was given, nothing is dirty and the joined surfaces brought no
    // geometry.
    if (!region) return;
    Backend().RebuildRegion(input, *region);
    ++_generation;
}

void NavigationModule::EnsureBuilt() {
    if (!_built && !_surfaces.empty()) Build();
}

void NavigationModule::MarkDirty(const Bounds& region) { Grow(_dirty, region); }

void NavigationModule::TrackObstacles() {
    for (NavMeshObstacle* obstacle : _obstacles) {
        uint64_t version = obstacle->transform()->Version();
        if (version == obstacle->_version) continue;
        // Noted even for an obstacle that does not carve, so one move is not looked at again each
        // frame.
        obstacle->_version = version;
        if (obstacle->carving()) obstacle->Changed();
    }
}

void NavigationModule::Navigation(float deltaTime) {
    // A scene with surfaces but no agents, obstacles or pending changes builds nothing here.
    if (_agents.empty() && _obstacles.empty() && !_dirty && _joined.empty()) return;
    // Tracking comes before the rebuild so that obstacles moved this frame are cut at their new
    // place before the agents step on the mesh.
    TrackObstacles();
    if (_built && (_dirty || !_joined.empty())) Rebuild(std::nullopt);
    EnsureBuilt();
    // Agents do not run game code while they step, so the list holds still.
    for (NavMeshAgent* agent : _agents) {
        if (agent->isActiveAndEnabled()) agent->Step(*this, deltaTime);
    }
}

void NavigationModule::SceneLoaded(Scene&) {
    if (!_surfaces.empty()) {
        Build();
    } else if (_built) {
        // The new scene has no surfaces, so the mesh of the last one must not go on answering
        // queries.
        Backend().Clear();
        _built = false;
        _dirty.reset();
        ++_generation;
    }
}

int NavigationModule::AreaFromName(std::string_view name) const {
    // Unnamed areas hold an empty string, so without this test an empty name would match the first
    // unnamed slot.
    if (name.empty()) return -1;
    for (int i = 0; i < kMaxAreas; ++i) {
        if (_areaNames[i] == name) return i;
    }
    return -1;
}

const std::string& NavigationModule::AreaName(int area) const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string kNone;
    return ValidArea(area) ? _areaNames[area] : kNone;
}

void NavigationModule::SetAreaName(int area, std::string name) {
    if (!ValidArea(area)) {
        Log::Error("Nav-mesh area {} cannot be named '{}': areas are 0..15", area, name);
        return;
    }
    _areaNames[area] = std::move(name);
}

float NavigationModule::AreaCost(int area) const { return ValidArea(area) ? _areaCosts[area] : 1.0f; }

void NavigationModule::SetAreaCost(int area, float cost) {
    // Written as a negated comparison so that NaN is refused too. Detour's search estimates the
    // remaining way by straight distance, which costs below 1 could undercut.
    if (!ValidArea(area) || !(cost >= 1.0f)) {
        Log::Error("Nav-mesh area {} cannot cost {}: areas are 0..15 and cost at least 1", area, cost);
        return;
    }
    _areaCosts[area] = cost;
}

NavQueryFilter NavigationModule::Filter(int areaMask) const {
    NavQueryFilter filter;
    filter.areaMask = areaMask;
    // The costs are copied, so a filter keeps the values of its making when SetAreaCost runs
    // later.
    filter.areaCosts = _areaCosts;
    return filter;
}

void NavigationModule::Add(NavMeshAgent* agent) {
    if (std::find(_agents.begin(), _agents.end(), agent) == _agents.end()) _agents.push_back(agent);
}
void NavigationModule::Remove(NavMeshAgent* agent) { std::erase(_agents, agent); }

void NavigationModule::Add(NavMeshSurface* surface) {
    if (std::find(_surfaces.begin(), _surfaces.end(), surface) != _surfaces.end()) return;
    _surfaces.push_back(surface);
    // Its colliders may not be awake yet: where it lies is known at the rebuild.
    if (_built) _joined.push_back(surface);
}

void NavigationModule::Remove(NavMeshSurface* surface) {
    std::erase(_surfaces, surface);
    // A surface that leaves before its first rebuild must also leave this list, or Rebuild would
    // follow a pointer to it.
    std::erase(_joined, surface);
    // Its polygons go with it; its colliders may already be off, so the mesh's note says where.
    if (surface->_inMesh && _built) MarkDirty(*surface->_inMesh);
    surface->_inMesh.reset();
}

void NavigationModule::Add(NavMeshObstacle* obstacle) {
    if (std::find(_obstacles.begin(), _obstacles.end(), obstacle) == _obstacles.end()) _obstacles.push_back(obstacle);
}
// This marks nothing dirty; the obstacle's own OnDisable does that with the box it last reported.
void NavigationModule::Remove(NavMeshObstacle* obstacle) { std::erase(_obstacles, obstacle); }

}  // namespace engine
