#include "engine/navigation/internal/DetourNavMeshBackend.h"

#include "engine/Log.h"
#include "engine/navigation/internal/NavMeshBakeCache.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::internal {

namespace {

constexpr int kMaxTiles = 1024;       // 10 bits of a poly ref
constexpr int kMaxPolysPerTile = 4096;  // 12 bits; the other 10 are the salt
constexpr int kMaxQueryNodes = 2048;
constexpr int kMaxPath = 512;
constexpr int kMaxCorners = 64;
constexpr int kMaxVisited = 16;
constexpr int kMaxCarveVertices = 64;
// A corner this close to the start (across the ground) is where the walker already stands.
constexpr float kSameSpot = 0.01f;
// A single build may not spread over more tiles than the mesh can hold.
constexpr long kMaxTilesPerBuild = kMaxTiles;

struct MeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

const float* Floats(const glm::vec3& v) { return &v.x; }

}  // namespace

struct DetourNavMeshBackend::Impl {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    NavMeshBuildSettings settings;
    rcContext context{false};
    int tiles = 0;
    mutable std::vector<dtPolyRef> scratch;

    float TileWorld() const { return static_cast<float>(settings.tileSize) * settings.cellSize; }
    bool Init(const NavMeshBuildSettings& buildSettings);
    bool TileRange(const Bounds& region, int& x0, int& z0, int& x1, int& z1) const;
    void RemoveTile(int tx, int tz);
    /// Detour's data for one tile, empty when the tile holds nothing walkable.
    std::vector<unsigned char> BakeTile(const NavMeshBuildInput& input, int tx, int tz);
    void AddTile(const BakedTile& tile);
    BakedMesh Bake(const NavMeshBuildInput& input, const Bounds& all);

    NavMeshBakeCache cache;
    dtQueryFilter Filter(const NavQueryFilter& filter) const;
};

bool DetourNavMeshBackend::Impl::Init(const NavMeshBuildSettings& buildSettings) {
    settings = buildSettings;
    settings.tileSize = std::max(settings.tileSize, 8);
    settings.cellSize = std::max(settings.cellSize, 0.01f);
    settings.cellHeight = std::max(settings.cellHeight, 0.01f);
    mesh.reset(dtAllocNavMesh());
    query.reset(dtAllocNavMeshQuery());
    tiles = 0;
    dtNavMeshParams params{};
    params.orig[0] = params.orig[1] = params.orig[2] = 0.0f;
    params.tileWidth = params.tileHeight = TileWorld();
    params.maxTiles = kMaxTiles;
    params.maxPolys = kMaxPolysPerTile;
    if (!mesh || dtStatusFailed(mesh->init(&params)) || !query ||
        dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
        Log::Error("The nav-mesh could not be set up");
        mesh.reset();
        query.reset();
        return false;
    }
    return true;
}

bool DetourNavMeshBackend::Impl::TileRange(const Bounds& region, int& x0, int& z0, int& x1, int& z1) const {
    float tw = TileWorld();
    x0 = static_cast<int>(std::floor(region.min().x / tw));
    z0 = static_cast<int>(std::floor(region.min().z / tw));
    x1 = static_cast<int>(std::floor(region.max().x / tw));
    z1 = static_cast<int>(std::floor(region.max().z / tw));
    long count = static_cast<long>(x1 - x0 + 1) * static_cast<long>(z1 - z0 + 1);
    if (count > kMaxTilesPerBuild || count <= 0) {
        Log::Error("The nav-mesh region ({:.1f}, {:.1f}) to ({:.1f}, {:.1f}) spans {} tiles, more than the {} a mesh holds",
                   region.min().x, region.min().z, region.max().x, region.max().z, count, kMaxTilesPerBuild);
        return false;
    }
    return true;
}

void DetourNavMeshBackend::Impl::RemoveTile(int tx, int tz) {
    if (dtTileRef ref = mesh->getTileRefAt(tx, tz, 0)) {
        mesh->removeTile(ref, nullptr, nullptr);
        --tiles;
    }
}

std::vector<unsigned char> DetourNavMeshBackend::Impl::BakeTile(const NavMeshBuildInput& input, int tx, int tz) {
    const NavMeshBuildSettings& s = settings;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // The tile plus a border, so polygons meet their neighbours' at the shared edge.
    float tw = TileWorld();
    float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    glm::vec3 lo(tx * tw - border, std::numeric_limits<float>::max(), tz * tw - border);
    glm::vec3 hi((tx + 1) * tw + border, -std::numeric_limits<float>::max(), (tz + 1) * tw + border);
    std::vector<const NavMeshSource*> sources;
    for (const NavMeshSource& source : input.sources) {
        glm::vec3 smin = source.bounds.min(), smax = source.bounds.max();
        if (smax.x < lo.x || smin.x > hi.x || smax.z < lo.z || smin.z > hi.z) continue;
        sources.push_back(&source);
        lo.y = std::min(lo.y, smin.y);
        hi.y = std::max(hi.y, smax.y);
    }
    if (sources.empty()) return {};
    // Recast rounds a surface up to the next cell boundary. Boundaries sit a hair under each
    // world multiple of the cell height, so surfaces authored on such heights stay where they
    // are (and agents on them do not float a cell high).
    lo.y = (std::floor(lo.y / cfg.ch) - 1.0f) * cfg.ch + 0.01f * cfg.ch;
    hi.y += s.agentHeight;
    rcVcopy(cfg.bmin, Floats(lo));
    rcVcopy(cfg.bmax, Floats(hi));

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("Nav-mesh tile ({}, {}): no memory for the height field", tx, tz);
        return {};
    }
    const float walkableY = std::cos(glm::radians(s.agentSlope));
    std::vector<unsigned char> areas;
    for (const NavMeshSource* source : sources) {
        size_t triangles = source->indices.size() / 3;
        areas.assign(triangles, RC_NULL_AREA);
        for (size_t t = 0; t < triangles; ++t) {
            const glm::vec3& a = source->vertices[source->indices[t * 3]];
            const glm::vec3& b = source->vertices[source->indices[t * 3 + 1]];
            const glm::vec3& c = source->vertices[source->indices[t * 3 + 2]];
            glm::vec3 n = glm::cross(b - a, c - a);
            float length = glm::length(n);
            // Either winding counts: authored meshes do not agree on one.
            bool walkable = length > 0.0f && std::abs(n.y) / length > walkableY;
            if (walkable && source->area >= 0) areas[t] = static_cast<unsigned char>(source->area + 1);
        }
        rcRasterizeTriangles(&context, Floats(source->vertices[0]), static_cast<int>(source->vertices.size()),
                             source->indices.data(), areas.data(), static_cast<int>(triangles), *solid,
                             cfg.walkableClimb);
    }
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
    solid.reset();
    rcErodeWalkableArea(&context, cfg.walkableRadius, *chf);
    for (const NavMeshCarve& carve : input.carves) {
        glm::vec3 cmin = carve.bounds.min(), cmax = carve.bounds.max();
        if (cmax.x < lo.x || cmin.x > hi.x || cmax.z < lo.z || cmin.z > hi.z || carve.footprint.size() < 3) continue;
        // Erosion has already kept agents off walls; carved holes get the same margin.
        float grown[kMaxCarveVertices * 3];
        int count = rcOffsetPoly(Floats(carve.footprint[0]), static_cast<int>(carve.footprint.size()), s.agentRadius,
                                 grown, kMaxCarveVertices);
        const float* verts = count > 0 ? grown : Floats(carve.footprint[0]);
        if (count <= 0) count = static_cast<int>(carve.footprint.size());
        rcMarkConvexPolyArea(&context, verts, count, carve.minY - s.agentClimb, carve.maxY, RC_NULL_AREA, *chf);
    }
    if (!rcBuildDistanceField(&context, *chf) ||
        !rcBuildRegions(&context, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Error("Nav-mesh tile ({}, {}): regions could not be built", tx, tz);
        return {};
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return {};
    if (contours->nconts == 0) return {};
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys)) return {};
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&context, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return {};
    }
    if (polys->npolys == 0) return {};
    // Recast areas are the navigation area plus one (0 is Recast's "not walkable"); the poly
    // flags carry 1 << area so an area mask is a flag filter.
    for (int i = 0; i < polys->npolys; ++i) {
        int area = polys->areas[i] == RC_WALKABLE_AREA ? 0 : polys->areas[i] - 1;
        polys->areas[i] = static_cast<unsigned char>(area);
        polys->flags[i] = static_cast<unsigned short>(1u << area);
    }
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("Nav-mesh tile ({}, {}): the tile data could not be made", tx, tz);
        return {};
    }
    std::vector<unsigned char> baked(data, data + size);
    dtFree(data);
    return baked;
}

void DetourNavMeshBackend::Impl::AddTile(const BakedTile& tile) {
    if (tile.data.empty()) return;
    // Detour takes the copy over: it writes its links into it.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.data.size()), DT_ALLOC_PERM));
    if (!data) {
        Log::Error("Nav-mesh tile ({}, {}): no memory for it", tile.x, tile.z);
        return;
    }
    std::memcpy(data, tile.data.data(), tile.data.size());
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile.data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        Log::Error("Nav-mesh tile ({}, {}) could not be added; the mesh may be full", tile.x, tile.z);
        return;
    }
    ++tiles;
}

BakedMesh DetourNavMeshBackend::Impl::Bake(const NavMeshBuildInput& input, const Bounds& all) {
    BakedMesh baked;
    int x0, z0, x1, z1;
    if (!TileRange(all, x0, z0, x1, z1)) return baked;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            std::vector<unsigned char> data = BakeTile(input, x, z);
            if (!data.empty()) baked.push_back({x, z, std::move(data)});
        }
    }
    return baked;
}

dtQueryFilter DetourNavMeshBackend::Impl::Filter(const NavQueryFilter& filter) const {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(filter.areaMask & 0xffff));
    f.setExcludeFlags(0);
    for (int i = 0; i < 16; ++i) f.setAreaCost(i, filter.areaCosts[i] > 0.0f ? filter.areaCosts[i] : 1.0f);
    return f;
}

DetourNavMeshBackend::DetourNavMeshBackend() : _impl(std::make_unique<Impl>()) {}
DetourNavMeshBackend::~DetourNavMeshBackend() = default;

void DetourNavMeshBackend::Build(const NavMeshBuildInput& input) {
    if (!_impl->Init(input.settings) || input.sources.empty()) return;
    Bounds all = input.sources.front().bounds;
    for (const NavMeshSource& source : input.sources) all.Encapsulate(source.bounds);
    // The same geometry and settings always bake the same mesh: bake it once.
    const std::string key = NavMeshBakeCache::KeyOf(input);
    std::shared_ptr<const BakedMesh> mesh = _impl->cache.Find(key);
    if (mesh) {
        Log::Info("Nav-mesh {}: {} tiles from the bake cache", key.substr(0, 12), mesh->size());
    } else {
        _impl->cache.Store(key, _impl->Bake(input, all));
        mesh = _impl->cache.Find(key);
        Log::Info("Nav-mesh {}: {} tiles baked", key.substr(0, 12), mesh->size());
    }
    for (const BakedTile& tile : *mesh) _impl->AddTile(tile);
}

void DetourNavMeshBackend::RebuildRegion(const NavMeshBuildInput& input, const Bounds& region) {
    if (!_impl->mesh || !(_impl->settings == input.settings)) {
        Build(input);
        return;
    }
    int x0, z0, x1, z1;
    if (!_impl->TileRange(region, x0, z0, x1, z1)) return;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            _impl->RemoveTile(x, z);
            _impl->AddTile({x, z, _impl->BakeTile(input, x, z)});
        }
    }
}

void DetourNavMeshBackend::Clear() {
    _impl->mesh.reset();
    _impl->query.reset();
    _impl->tiles = 0;
}

bool DetourNavMeshBackend::HasMesh() const { return _impl->mesh && _impl->tiles > 0; }

int DetourNavMeshBackend::TileCount() const { return _impl->tiles; }

NavPoint DetourNavMeshBackend::FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                                           const NavQueryFilter& filter) const {
    if (!HasMesh()) return {};
    dtQueryFilter f = _impl->Filter(filter);
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    if (dtStatusFailed(_impl->query->findNearestPoly(Floats(position), Floats(halfExtents), &f, &ref, &nearest.x)) ||
        ref == 0) {
        return {};
    }
    return {nearest, ref};
}

bool DetourNavMeshBackend::IsValid(NavPolyRef poly) const {
    return _impl->mesh && poly != 0 && _impl->mesh->isValidPolyRef(static_cast<dtPolyRef>(poly));
}

int DetourNavMeshBackend::AreaOf(NavPolyRef poly) const {
    unsigned char area = 0;
    if (!IsValid(poly) || dtStatusFailed(_impl->mesh->getPolyArea(static_cast<dtPolyRef>(poly), &area))) return -1;
    return area;
}

NavPoint DetourNavMeshBackend::MoveAlongSurface(const NavPoint& from, const glm::vec3& to, const NavQueryFilter& filter,
                                                std::vector<NavPolyRef>& visited) const {
    visited.assign(1, from.poly);
    if (!IsValid(from.poly)) return from;
    dtQueryFilter f = _impl->Filter(filter);
    dtPolyRef refs[kMaxVisited];
    int count = 0;
    glm::vec3 result = from.position;
    if (dtStatusFailed(_impl->query->moveAlongSurface(static_cast<dtPolyRef>(from.poly), Floats(from.position),
                                                      Floats(to), &f, &result.x, refs, &count, kMaxVisited)) ||
        count == 0) {
        return from;
    }
    float height = result.y;
    if (dtStatusSucceed(_impl->query->getPolyHeight(refs[count - 1], &result.x, &height))) result.y = height;
    visited.assign(refs, refs + count);
    return {result, refs[count - 1]};
}

NavMeshPathStatus DetourNavMeshBackend::FindPath(const NavPoint& start, const NavPoint& goal,
                                                 const NavQueryFilter& filter, std::vector<NavPolyRef>& corridor,
                                                 glm::vec3& end) const {
    corridor.clear();
    if (!IsValid(start.poly) || !IsValid(goal.poly)) return NavMeshPathStatus::PathInvalid;
    dtQueryFilter f = _impl->Filter(filter);
    dtPolyRef path[kMaxPath];
    int count = 0;
    dtStatus status = _impl->query->findPath(static_cast<dtPolyRef>(start.poly), static_cast<dtPolyRef>(goal.poly),
                                             Floats(start.position), Floats(goal.position), &f, path, &count, kMaxPath);
    if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::PathInvalid;
    corridor.assign(path, path + count);
    if (path[count - 1] != static_cast<dtPolyRef>(goal.poly)) {
        end = goal.position;
        _impl->query->closestPointOnPoly(path[count - 1], Floats(goal.position), &end.x, nullptr);
        return NavMeshPathStatus::PathPartial;
    }
    end = goal.position;
    return dtStatusDetail(status, DT_PARTIAL_RESULT) ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

void DetourNavMeshBackend::StraightPath(const glm::vec3& from, const glm::vec3& end,
                                        const std::vector<NavPolyRef>& corridor,
                                        std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (corridor.empty() || !HasMesh()) return;
    _impl->scratch.assign(corridor.begin(), corridor.end());
    float points[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int count = 0;
    if (dtStatusFailed(_impl->query->findStraightPath(Floats(from), Floats(end), _impl->scratch.data(),
                                                      static_cast<int>(_impl->scratch.size()), points, flags, refs,
                                                      &count, kMaxCorners, 0))) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (flags[i] & DT_STRAIGHTPATH_START) continue;
        const glm::vec3 corner(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
        // A start on a vertex of the corridor's portals comes back as a corner of its own;
        // steering at it would go nowhere.
        if (corners.empty() && glm::distance(glm::vec2(corner.x, corner.z), glm::vec2(from.x, from.z)) <= kSameSpot) continue;
        corners.push_back(corner);
    }
}

}  // namespace engine::internal
