/*
 * Bakes nav-mesh tiles with Recast, keeps them in a Detour mesh and answers point, edge, movement
 * and path queries on it. Build starts a new mesh and fills it with tiles from the bake cache or a
 * fresh bake; RebuildRegion replaces single tiles and goes past the cache. Tiles lie on a world
 * grid that starts at the origin, which Init, TileRange and BakeTile must agree on. Areas travel
 * as polygon flags, which the query filter tests. Queries share the Detour query object and
 * scratch buffers, so two must not run at once on one backend.
 */
#include "engine/navigation/internal/DetourNavMeshBackend.h"

#include "engine/Log.h"
#include "engine/navigation/internal/NavMeshBakeCache.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <DetourCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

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
constexpr int kMaxWallSegments = 64;
// A box query spanning more tiles than this searches the tiles near its centre first instead
// of asking Detour about every tile position in it (an endless box would never end).
constexpr double kMaxTilesPerBox = 64.0;
// Closer than this to a wall, the way to it gives no direction: the wall's own is taken.
constexpr float kOnTheWall = 1e-4f;
// A corner this close to the start (across the ground) is where the walker already stands.
constexpr float kSameSpot = 0.01f;
// A single build may not spread over more tiles than the mesh can hold.
constexpr long kMaxTilesPerBuild = kMaxTiles;

// Recast and Detour objects come from the libraries' own allocators, so each kind needs its
// matching free function instead of delete.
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

// Hands a vector to the C-style interfaces as three floats in a row; the pointer lasts no longer
// than the vector.
const float* Floats(const glm::vec3& v) { return &v.x; }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// On each axis one of the two differences is positive outside the box and neither is inside. For x
// = 5 and a box from 0 to 2 the overhang is 3, which adds 9; a point inside gives 0.
float BoxDistanceSq(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi) {
    const glm::vec3 outside = glm::max(glm::max(lo - p, glm::vec3(0.0f)), p - hi);
    return glm::dot(outside, outside);
}

/// How near Detour's own nearest-polygon query counts a point: straight above or below a
/// polygon it is as far as it stands beyond the walkable climb, else its straight distance.
float Nearness(const glm::vec3& position, const glm::vec3& closest, bool overPoly, float climb) {
    // With a climb of 0.4, a point 1.0 above a polygon counts as 0.6 squared, or 0.36, and one 0.3
    // above it counts as 0.
    if (!overPoly) return glm::dot(position - closest, position - closest);
    const float d = std::abs(position.y - closest.y) - climb;
    return d > 0.0f ? d * d : 0.0f;
}

/// The least nearness anything at that straight squared distance can have.
float LeastNearness(float distanceSq, float climb) {
    // Standing over a polygon takes off at most one climb, so this is a true lower bound. A
    // squared distance of 4 with a climb of 0.4 gives 1.6 squared, or 2.56. The searches rely on
    // it to skip tiles and branches without losing a better point.
    const float d = std::sqrt(distanceSq) - climb;
    return d > 0.0f ? d * d : 0.0f;
}

}  // namespace

struct DetourNavMeshBackend::Impl {
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    NavMeshBuildSettings settings;
    // False turns off Recast's logging and timers.
    rcContext context{false};
    int tiles = 0;
    // Holds a corridor in Detour's own reference type for StraightPath, and is kept between calls
    // to save allocations.
    mutable std::vector<dtPolyRef> scratch;

    // The edge of a tile in world units: 64 cells of 0.2 make 12.8.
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

    /// The best polygon point found so far by a whole-mesh search.
    struct Nearest {
        NavPoint point;
        float nearness = std::numeric_limits<float>::infinity();
    };
    /// The mesh point nearest to position within the distance (which may be infinite), by
    /// Detour's measure; tiles are searched nearest first and stop once none can do better.
    NavPoint NearestAnywhere(const glm::vec3& position, float maxDistance, const dtQueryFilter& f) const;
    void NearestInTile(const dtMeshTile& tile, const glm::vec3& position, float maxSq, const dtQueryFilter& f,
                       Nearest& best) const;
    void Consider(const dtMeshTile& tile, int poly, const glm::vec3& position, float maxSq, const dtQueryFilter& f,
                  Nearest& best) const;
    /// The normal, into the polygon, of its wall nearest to the point.
    glm::vec3 WallNormal(dtPolyRef poly, const glm::vec3& at, const dtQueryFilter& f) const;
    // The tile heap of NearestAnywhere, kept so that repeated searches reuse its memory.
    mutable std::vector<std::pair<float, const dtMeshTile*>> tileOrder;
};

bool DetourNavMeshBackend::Impl::Init(const NavMeshBuildSettings& buildSettings) {
    settings = buildSettings;
    // The lower limits keep the tile width and cell sizes above zero; later steps divide by them.
    settings.tileSize = std::max(settings.tileSize, 8);
    settings.cellSize = std::max(settings.cellSize, 0.01f);
    settings.cellHeight = std::max(settings.cellHeight, 0.01f);
    mesh.reset(dtAllocNavMesh());
    query.reset(dtAllocNavMeshQuery());
    tiles = 0;
    dtNavMeshParams params{};
    // With the origin at zero, tile (x, z) starts at x and z times the tile width, the same rule
    // TileRange and BakeTile use. Moving it would put tiles where Detour does not look for them.
    params.orig[0] = params.orig[1] = params.orig[2] = 0.0f;
    params.tileWidth = params.tileHeight = TileWorld();
    params.maxTiles = kMaxTiles;
    params.maxPolys = kMaxPolysPerTile;
    if (!mesh || dtStatusFailed(mesh->init(&params)) || !query ||
        dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
        Log::Error("The nav-mesh could not be set up");
        // Mesh and query are dropped together, so HasMesh is false after a failure and queries
        // come back empty.
        mesh.reset();
        query.reset();
        return false;
    }
    return true;
}

bool DetourNavMeshBackend::Impl::TileRange(const Bounds& region, int& x0, int& z0, int& x1, int& z1) const {
    float tw = TileWorld();
    // Floor rather than a plain cast, which rounds towards zero: with tiles 12.8 wide, x = -0.5
    // belongs to tile -1, not 0.
    x0 = static_cast<int>(std::floor(region.min().x / tw));
    z0 = static_cast<int>(std::floor(region.min().z / tw));
    x1 = static_cast<int>(std::floor(region.max().x / tw));
    z1 = static_cast<int>(std::floor(region.max().z / tw));
    // Both ends are included: a region from -1 to 13 along x, with tiles 12.8 wide, covers tiles
    // -1, 0 and 1, so it counts 3.
    long count = static_cast<long>(x1 - x0 + 1) * static_cast<long>(z1 - z0 + 1);
    if (count > kMaxTilesPerBuild || count <= 0) {
        Log::Error("The nav-mesh region ({:.1f}, {:.1f}) to ({:.1f}, {:.1f}) spans {} tiles, more than the {} a mesh holds",
                   region.min().x, region.min().z, region.max().x, region.max().z, count, kMaxTilesPerBuild);
        return false;
    }
    return true;
}

void DetourNavMeshBackend::Impl::RemoveTile(int tx, int tz) {
    // A zero reference means no tile stands there, and then the count must stay as it is.
    if (dtTileRef ref = mesh->getTileRefAt(tx, tz, 0)) {
        // With null outputs Detour frees the tile's data itself, since AddTile gave it ownership.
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
    // Height and radius round up and climb rounds down, so rounding to cells does not let an agent
    // through where it would not fit. A radius of 0.5 with cells of 0.2 is 2.5 cells and becomes
    // 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both limits count cells. With cells of 0.2, the 64 cells of the smallest isolated region
    // cover 2.56 square units; regions under the second limit are merged into neighbours where
    // possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Erosion eats one radius in from the field's edge, so the border must be wider than that to
    // leave the tile proper untouched. A radius of 3 cells gives a border of 6 and a field of 64 +
    // 12 = 76 cells a side.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // The tile plus a border, so polygons meet their neighbours' at the shared edge.
    float tw = TileWorld();
    float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The y range starts inside out, so the first source kept below sets both ends.
    glm::vec3 lo(tx * tw - border, std::numeric_limits<float>::max(), tz * tw - border);
    glm::vec3 hi((tx + 1) * tw + border, -std::numeric_limits<float>::max(), (tz + 1) * tw + border);
    std::vector<const NavMeshSource*> sources;
    for (const NavMeshSource& source : input.sources) {
        glm::vec3 smin = source.bounds.min(), smax = source.bounds.max();
        // Height is not tested, because a tile is a full column. Sources that reach only the
        // border are kept, since they shape the polygons at the edge.
        if (smax.x < lo.x || smin.x > hi.x || smax.z < lo.z || smin.z > hi.z) continue;
        sources.push_back(&source);
        lo.y = std::min(lo.y, smin.y);
        hi.y = std::max(hi.y, smax.y);
    }
    // An empty result means an empty tile, which both callers accept: Bake leaves it out and
    // AddTile ignores it.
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
    // A triangle is walkable when the upright part of its unit normal exceeds this: for a slope of
    // 45 degrees, about 0.707.
    const float walkableY = std::cos(glm::radians(s.agentSlope));
    std::vector<unsigned char> areas;
    for (const NavMeshSource* source : sources) {
        size_t triangles = source->indices.size() / 3;
        // Triangles start as unwalkable, and steep ones or those of area -1 stay so. They are
        // still rasterized below, so they act as walls and ceilings.
        areas.assign(triangles, RC_NULL_AREA);
        for (size_t t = 0; t < triangles; ++t) {
            const glm::vec3& a = source->vertices[source->indices[t * 3]];
            const glm::vec3& b = source->vertices[source->indices[t * 3 + 1]];
            const glm::vec3& c = source->vertices[source->indices[t * 3 + 2]];
            glm::vec3 n = glm::cross(b - a, c - a);
            // A triangle without area has a zero normal; the length test below keeps it unwalkable
            // and avoids dividing by zero.
            float length = glm::length(n);
            // Either winding counts: authored meshes do not agree on one.
            bool walkable = length > 0.0f && std::abs(n.y) / length > walkableY;
            // Shifted by one because 0 is taken: area 0 is stored as 1 and area 15 as 16.
            if (walkable && source->area >= 0) areas[t] = static_cast<unsigned char>(source->area + 1);
        }
        rcRasterizeTriangles(&context, Floats(source->vertices[0]), static_cast<int>(source->vertices.size()),
                             source->indices.data(), areas.data(), static_cast<int>(triangles), *solid,
                             cfg.walkableClimb);
    }
    // This filter can make spans walkable again when they lie a climb above walkable ground, so it
    // has to run before the two that take walkability away; run last, it could undo them.
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return {};
    // The compact field holds what the remaining steps need, so the larger one is freed early.
    solid.reset();
    // Pulls the walkable area in by the agent's radius, so an agent can be treated as a point from
    // here on.
    rcErodeWalkableArea(&context, cfg.walkableRadius, *chf);
    for (const NavMeshCarve& carve : input.carves) {
        glm::vec3 cmin = carve.bounds.min(), cmax = carve.bounds.max();
        if (cmax.x < lo.x || cmin.x > hi.x || cmax.z < lo.z || cmin.z > hi.z || carve.footprint.size() < 3) continue;
        // Erosion has already kept agents off walls; carved holes get the same margin.
        float grown[kMaxCarveVertices * 3];
        // A result of 0 means the grown outline could not be made or did not fit the buffer; the
        // plain footprint is cut instead, so the obstacle does not vanish.
        int count = rcOffsetPoly(Floats(carve.footprint[0]), static_cast<int>(carve.footprint.size()), s.agentRadius,
                                 grown, kMaxCarveVertices);
        const float* verts = count > 0 ? grown : Floats(carve.footprint[0]);
        if (count <= 0) count = static_cast<int>(carve.footprint.size());
        // The cut starts one climb lower, to catch the floor under an obstacle that hovers
        // slightly: with its bottom at 0.3 and a climb of 0.4 it starts at -0.1 and takes the
        // floor at 0.
        rcMarkConvexPolyArea(&context, verts, count, carve.minY - s.agentClimb, carve.maxY, RC_NULL_AREA, *chf);
    }
    // The region step floods outwards along the distance field, so the field has to be built
    // first.
    if (!rcBuildDistanceField(&context, *chf) ||
        !rcBuildRegions(&context, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Error("Nav-mesh tile ({}, {}): regions could not be built", tx, tz);
        return {};
    }
    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return {};
    // Not an error: erosion or carving may have left nothing to walk on.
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
        // Stored 3 becomes area 2 and gets flag 4. The flags have 16 bits, which is just enough
        // for areas 0 to 15.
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
    // These three are in world units, unlike the cell counts in cfg. The climb ends up in the tile
    // header, where the nearest-point search reads it.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    // Detour calls its second ground axis y; here that is z.
    params.tileY = tz;
    params.tileLayer = 0;
    // The bounds come from the polygon mesh and not from cfg, because the contour step has already
    // taken the border off them.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // NearestInTile walks this tree to avoid looking at each polygon.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("Nav-mesh tile ({}, {}): the tile data could not be made", tx, tz);
        return {};
    }
    // Copied into a vector because baked tiles may be kept in the cache and added more than once,
    // while Detour's buffer has to be released with dtFree.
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
    // With this flag Detour owns the buffer once the tile is in, and frees it on removal. On
    // failure ownership stays here, so the buffer is freed by hand.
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
    // A region too large for the mesh bakes to no tiles; TileRange has already logged it.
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
    // Bit i of the mask lets area i through: 5 admits areas 0 and 2, and -1 admits all sixteen.
    f.setIncludeFlags(static_cast<unsigned short>(filter.areaMask & 0xffff));
    f.setExcludeFlags(0);
    // A cost of zero or less falls back to 1, so each area keeps a positive cost.
    for (int i = 0; i < 16; ++i) f.setAreaCost(i, filter.areaCosts[i] > 0.0f ? filter.areaCosts[i] : 1.0f);
    return f;
}

NavPoint DetourNavMeshBackend::Impl::NearestAnywhere(const glm::vec3& position, float maxDistance,
                                                     const dtQueryFilter& f) const {
    const float maxSq = std::isinf(maxDistance) ? maxDistance : maxDistance * maxDistance;
    const dtNavMesh& navMesh = *mesh;
    tileOrder.clear();
    for (int i = 0; i < navMesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = navMesh.getTile(i);
        // Detour's tile array has a fixed size, and a slot not in use has no header.
        if (!tile->header || tile->header->polyCount == 0) continue;
        const float reach = BoxDistanceSq(position, glm::make_vec3(tile->header->bmin), glm::make_vec3(tile->header->bmax));
        // The straight distance decides whether a tile is in range, but the heap is ordered by the
        // least nearness, the measure that candidates are compared by.
        if (reach <= maxSq) tileOrder.emplace_back(LeastNearness(reach, tile->header->walkableClimb), tile);
    }
    // A heap hands the tiles out nearest first without sorting the far ones never looked at.
    auto fartherFirst = [](const auto& a, const auto& b) { return a.first > b.first; };
    std::make_heap(tileOrder.begin(), tileOrder.end(), fartherFirst);
    Nearest best;
    while (!tileOrder.empty()) {
        std::pop_heap(tileOrder.begin(), tileOrder.end(), fartherFirst);
        const auto [least, tile] = tileOrder.back();
        tileOrder.pop_back();
        // The heap gives tiles in rising order of their lower bound, so once one cannot beat the
        // best point, none of those left can.
        if (least >= best.nearness) break;
        NearestInTile(*tile, position, maxSq, f, best);
    }
    return best.point;
}

void DetourNavMeshBackend::Impl::NearestInTile(const dtMeshTile& tile, const glm::vec3& position, float maxSq,
                                               const dtQueryFilter& f, Nearest& best) const {
    const dtMeshHeader& header = *tile.header;
    if (header.bvNodeCount == 0) {
        // Without a tree the polygons are tried one by one.
        for (int i = 0; i < header.polyCount; ++i) Consider(tile, i, position, maxSq, f, best);
        return;
    }
    // The tile's bounding volume tree, walked as Detour walks it, skipping every branch whose
    // box is farther than the best point found. Its boxes are rounded to whole quanta, so
    // each is widened by one.
    const float quantum = 1.0f / header.bvQuantFactor;
    const glm::vec3 origin = glm::make_vec3(header.bmin);
    const dtBVNode* node = tile.bvTree;
    const dtBVNode* end = tile.bvTree + header.bvNodeCount;
    while (node < end) {
        const glm::vec3 lo = origin + (glm::vec3(node->bmin[0], node->bmin[1], node->bmin[2]) - 1.0f) * quantum;
        const glm::vec3 hi = origin + (glm::vec3(node->bmax[0], node->bmax[1], node->bmax[2]) + 1.0f) * quantum;
        const float reach = BoxDistanceSq(position, lo, hi);
        // Two separate limits: the caller's straight distance, and the best nearness so far.
        // Failing either rules out the whole branch.
        const bool worthIt = reach <= maxSq && LeastNearness(reach, header.walkableClimb) < best.nearness;
        const bool leaf = node->i >= 0;
        if (leaf && worthIt) Consider(tile, node->i, position, maxSq, f, best);
        // Nodes are stored depth first. An inner node holds the negated count of nodes to jump: -5
        // moves 5 ahead, past its whole branch. A leaf moves one on either way, as does an inner
        // node worth entering.
        node += (worthIt || leaf) ? 1 : -node->i;
    }
}

void DetourNavMeshBackend::Impl::Consider(const dtMeshTile& tile, int poly, const glm::vec3& position, float maxSq,
                                          const dtQueryFilter& f, Nearest& best) const {
    const dtPoly* p = &tile.polys[poly];
    // Off-mesh connections are links and have no surface to stand on.
    if (p->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) return;
    // Detour's filter test is not exported; it is these two flag tests.
    if ((p->flags & f.getIncludeFlags()) == 0 || (p->flags & f.getExcludeFlags()) != 0) return;
    // The base reference carries the tile and its salt with polygon number zero, so the number can
    // be added in with an or.
    const dtPolyRef ref = mesh->getPolyRefBase(&tile) | static_cast<dtPolyRef>(poly);
    glm::vec3 closest(0.0f);
    bool over = false;
    if (dtStatusFailed(query->closestPointOnPoly(ref, Floats(position), &closest.x, &over))) return;
    // The limit is on straight distance, although the ranking is not: a point 0.3 above a polygon
    // can have nearness 0 and still be out of range for a limit of 0.2.
    if (glm::dot(position - closest, position - closest) > maxSq) return;
    const float nearness = Nearness(position, closest, over, tile.header->walkableClimb);
    // Strictly less, so the first of two equally near polygons is kept.
    if (nearness < best.nearness) best = {{closest, ref}, nearness};
}

glm::vec3 DetourNavMeshBackend::Impl::WallNormal(dtPolyRef poly, const glm::vec3& at, const dtQueryFilter& f) const {
    float segments[kMaxWallSegments * 6];
    dtPolyRef neighbours[kMaxWallSegments];
    int count = 0;
    // A failed call counts as no walls, which leads to the direction towards the centre at the
    // end.
    if (dtStatusFailed(query->getPolyWallSegments(poly, &f, segments, neighbours, &count, kMaxWallSegments))) count = 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* p = nullptr;
    // This lookup does no checking, so the reference must be valid; FindClosestEdge tests it
    // before coming here.
    mesh->getTileAndPolyByRefUnsafe(poly, &tile, &p);
    // Polygons are convex, so the mean of their corners lies inside and tells which side of a wall
    // is inward.
    glm::vec3 centre(0.0f);
    for (int i = 0; i < p->vertCount; ++i) centre += glm::make_vec3(&tile->verts[p->verts[i] * 3]);
    centre /= static_cast<float>(p->vertCount);
    glm::vec3 normal(0.0f);
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        // A segment with a neighbour is an opening the filter lets through, not a wall.
        if (neighbours[i] != 0) continue;
        const glm::vec3 a = glm::make_vec3(&segments[i * 6]), b = glm::make_vec3(&segments[i * 6 + 3]);
        float t = 0.0f;
        const float distance = dtDistancePtSegSqr2D(Floats(at), Floats(a), Floats(b), t);
        // The wall's direction turned a quarter on the ground: from (0, 0, 0) to (2, 0, 0) it
        // gives (0, 0, 2), normalized to +z, and is flipped to -z below when the centre lies on
        // that side.
        glm::vec3 across(a.z - b.z, 0.0f, b.x - a.x);
        if (distance >= nearest || glm::length(across) == 0.0f) continue;
        nearest = distance;
        normal = glm::normalize(across);
        if (glm::dot(normal, centre - at) < 0.0f) normal = -normal;
    }
    if (normal == glm::vec3(0.0f)) {
        // The wall is a neighbour's that only touches this polygon at a corner.
        const glm::vec3 inward(centre.x - at.x, 0.0f, centre.z - at.z);
        if (glm::length(inward) > 0.0f) normal = glm::normalize(inward);
    }
    return normal;
}

DetourNavMeshBackend::DetourNavMeshBackend() : _impl(std::make_unique<Impl>()) {}
DetourNavMeshBackend::~DetourNavMeshBackend() = default;

void DetourNavMeshBackend::Build(const NavMeshBuildInput& input) {
    // Init comes first even when there are no sources, so an empty input replaces the old mesh
    // with one that has no tiles.
    if (!_impl->Init(input.settings) || input.sources.empty()) return;
    // The box covers the sources alone; obstacles take geometry away and cannot widen the mesh.
    Bounds all = input.sources.front().bounds;
    for (const NavMeshSource& source : input.sources) all.Encapsulate(source.bounds);
    // The same geometry and settings always bake the same mesh: bake it once.
    const std::string key = NavMeshBakeCache::KeyOf(input);
    std::shared_ptr<const BakedMesh> mesh = _impl->cache.Find(key);
    if (mesh) {
        Log::Info("Nav-mesh {}: {} tiles from the bake cache", key.substr(0, 12), mesh->size());
    } else {
        _impl->cache.Store(key, _impl->Bake(input, all));
        // Read back from the cache so that both ways go on with the same kind of shared pointer.
        mesh = _impl->cache.Find(key);
        Log::Info("Nav-mesh {}: {} tiles baked", key.substr(0, 12), mesh->size());
    }
    for (const BakedTile& tile : *mesh) _impl->AddTile(tile);
}

void DetourNavMeshBackend::RebuildRegion(const NavMeshBuildInput& input, const Bounds& region) {
    // Other settings may mean another tile grid or agent size, and such tiles cannot be mixed, so
    // the whole mesh is built again.
    if (!_impl->mesh || !(_impl->settings == input.settings)) {
        Build(input);
        return;
    }
    int x0, z0, x1, z1;
    if (!_impl->TileRange(region, x0, z0, x1, z1)) return;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // Detour refuses a second tile at a place already taken, so the old one goes first.
            // Its removal changes the salt, which makes references to its polygons invalid. If the
            // new tile is empty, the place stays bare.
            _impl->RemoveTile(x, z);
            _impl->AddTile({x, z, _impl->BakeTile(input, x, z)});
        }
    }
}

void DetourNavMeshBackend::Clear() {
    // The bake cache is left alone, so a later build with the same input can still use it.
    _impl->mesh.reset();
    _impl->query.reset();
    _impl->tiles = 0;
}

bool DetourNavMeshBackend::HasMesh() const { return _impl->mesh && _impl->tiles > 0; }

int DetourNavMeshBackend::TileCount() const { return _impl->tiles; }

NavPoint DetourNavMeshBackend::FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                                           const NavQueryFilter& filter) const {
    if (!HasMesh() || !Finite(position)) return {};
    dtQueryFilter f = _impl->Filter(filter);
    const double tile = _impl->TileWorld();
    auto span = [&](int axis) {
        // Counts the tiles touched along one axis: position 0, half extent 1 and a tile of 12.8
        // reach from tile -1 to tile 0, so the result is 2. In doubles, huge or infinite extents
        // do not overflow an integer.
        return std::floor((position[axis] + halfExtents[axis]) / tile) - std::floor((position[axis] - halfExtents[axis]) / tile) + 1.0;
    };
    // Negated so that a NaN span also takes the bounded search.
    if (!(span(0) * span(2) <= kMaxTilesPerBox)) {
        // The search radius is the half diagonal, so the ball holds the whole box; a point found
        // in the ball but outside the box is then turned down.
        NavPoint point = _impl->NearestAnywhere(position, glm::length(halfExtents), f);
        const bool inBox = glm::all(glm::lessThanEqual(glm::abs(point.position - position), halfExtents));
        return point && inBox ? point : NavPoint{};
    }
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    // Detour reports success even when the box holds no polygon, so the reference has to be tested
    // as well.
    if (dtStatusFailed(_impl->query->findNearestPoly(Floats(position), Floats(halfExtents), &f, &ref, &nearest.x)) ||
        ref == 0) {
        return {};
    }
    return {nearest, ref};
}

NavPoint DetourNavMeshBackend::FindNearestWithin(const glm::vec3& position, float maxDistance,
                                                 const NavQueryFilter& filter) const {
    // The negated test refuses NaN and negative distances but lets infinity through, which
    // searches the whole mesh.
    if (!HasMesh() || !Finite(position) || !(maxDistance >= 0.0f)) return {};
    return _impl->NearestAnywhere(position, maxDistance, _impl->Filter(filter));
}

bool DetourNavMeshBackend::FindClosestEdge(const NavPoint& from, const NavQueryFilter& filter, NavEdge& edge) const {
    if (!IsValid(from.poly)) return false;
    dtQueryFilter f = _impl->Filter(filter);
    float distance = std::numeric_limits<float>::infinity();
    glm::vec3 wall(0.0f), away(0.0f);
    dtStatus status = _impl->query->findDistanceToWall(static_cast<dtPolyRef>(from.poly), Floats(from.position),
                                                       std::numeric_limits<float>::max(), &f, &distance, &wall.x, &away.x);
    // The square of the largest float overflows to infinity, so when the search meets no wall the
    // distance stays infinite and there is no edge to report.
    if (dtStatusFailed(status) || !std::isfinite(distance)) return false;
    // Detour's own normal is the way from the wall to the point, which is no way at all for a
    // point on the wall (a point outside the region comes to its edge).
    glm::vec3 across(from.position.x - wall.x, 0.0f, from.position.z - wall.z);
    glm::vec3 normal = glm::length(across) > kOnTheWall ? glm::normalize(across)
                                                         : _impl->WallNormal(static_cast<dtPolyRef>(from.poly), wall, f);
    edge = {wall, normal, distance};
    return true;
}

bool DetourNavMeshBackend::IsValid(NavPolyRef poly) const {
    // Detour compares the salt in the reference with the tile's, so a reference kept from before
    // its tile was rebuilt fails here.
    return _impl->mesh && poly != 0 && _impl->mesh->isValidPolyRef(static_cast<dtPolyRef>(poly));
}

int DetourNavMeshBackend::AreaOf(NavPolyRef poly) const {
    unsigned char area = 0;
    if (!IsValid(poly) || dtStatusFailed(_impl->mesh->getPolyArea(static_cast<dtPolyRef>(poly), &area))) return -1;
    return area;
}

NavPoint DetourNavMeshBackend::MoveAlongSurface(const NavPoint& from, const glm::vec3& to, const NavQueryFilter& filter,
                                                std::vector<NavPolyRef>& visited) const {
    // Set before anything can fail, so the caller gets at least the polygon it started from.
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
    // Detour slides the point across the ground without setting it on the surface, so its height
    // is looked up in the last polygon visited. If that fails, the height from the move stays.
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
    // A way longer than this array is cut off. Its last polygon is then not the goal's, so it is
    // reported as partial below.
    dtPolyRef path[kMaxPath];
    int count = 0;
    dtStatus status = _impl->query->findPath(static_cast<dtPolyRef>(start.poly), static_cast<dtPolyRef>(goal.poly),
                                             Floats(start.position), Floats(goal.position), &f, path, &count, kMaxPath);
    if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::PathInvalid;
    corridor.assign(path, path + count);
    if (path[count - 1] != static_cast<dtPolyRef>(goal.poly)) {
        // Set first so that end has a value even if the call below fails; otherwise it becomes the
        // point of the last reached polygon closest to the goal.
        end = goal.position;
        _impl->query->closestPointOnPoly(path[count - 1], Floats(goal.position), &end.x, nullptr);
        return NavMeshPathStatus::PathPartial;
    }
    end = goal.position;
    // Reaching the goal's polygon is not enough: Detour can still flag the result as partial, and
    // that is passed on.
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
    // At most 64 points come back, the start among them; a way with more corners is returned as
    // its first part.
    if (dtStatusFailed(_impl->query->findStraightPath(Floats(from), Floats(end), _impl->scratch.data(),
                                                      static_cast<int>(_impl->scratch.size()), points, flags, refs,
                                                      &count, kMaxCorners, 0))) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        // The caller already has the start, so the list opens with the first place to walk to.
        if (flags[i] & DT_STRAIGHTPATH_START) continue;
        const glm::vec3 corner(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
        // A start on a vertex of the corridor's portals comes back as a corner of its own;
        // steering at it would go nowhere.
        if (corners.empty() && glm::distance(glm::vec2(corner.x, corner.z), glm::vec2(from.x, from.z)) <= kSameSpot) continue;
        corners.push_back(corner);
    }
}

}  // namespace engine::internal
