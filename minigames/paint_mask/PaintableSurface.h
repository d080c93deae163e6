#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace game {

/// A rectangle of texels, both corners included; empty until a texel is added.
struct TexelRect {
    int xMin = 0;
    int yMin = 0;
    int xMax = -1;
    int yMax = -1;

    bool empty() const { return xMax < xMin || yMax < yMin; }
    void Include(int x, int y);
    void Include(const TexelRect& other);
};

/// What lies behind a paintable's mask: the texels its mesh covers (sub-mesh 0 rasterised by
/// its texture coordinates, the texture-space islands), the world point each covered texel
/// shows, and, for texels just off an island, the island texel they repeat so the widened mask
/// shows no seams. The points are kept in a grid of cells, so a brush only looks at the texels
/// near it instead of the whole map.
class PaintableSurface {
public:
    static constexpr int kCellsAlongLongestSide = 64;

    /// Rasterises the mesh into a size x size map, its points placed in the world by the
    /// matrix; texels up to extendOffset texels off an island repeat its nearest texel. False,
    /// the surface left empty, for a mesh without texture coordinates or triangles.
    bool Build(const engine::Mesh& mesh, const glm::mat4& localToWorld, int size, float extendOffset);
    void Clear();

    int size() const { return _size; }
    int islandTexelCount() const { return static_cast<int>(_entries.size()); }
    bool OnIsland(int x, int y) const;
    /// How many texels the widened mask reaches past an island's border.
    int widenReach() const { return _reach; }

    /// Opaque white where the mesh covers the map, clear elsewhere.
    void WriteIslands(engine::Texture& islands) const;
    /// Calls visit(texel index, squared distance) for every covered texel whose point lies
    /// within the radius of the centre; answers a rectangle that holds every texel visited.
    template <class Visit>
    TexelRect ForEachTexelWithin(const glm::vec3& centre, float radius, Visit&& visit) const;
    /// Copies the mask into the widened mask over the rectangle and the border it reaches.
    void Widen(std::span<const uint8_t> mask, std::span<uint8_t> widened, const TexelRect& rect) const;

private:
    struct Entry {
        glm::vec3 point;
        uint32_t texel;
    };
    /// An off-island texel and the island texel it repeats.
    struct BorderTexel {
        uint32_t texel;
        uint32_t source;
    };

    void Rasterise(const glm::vec2 uv[3], const glm::vec3 world[3], std::vector<glm::vec3>& points);
    void BuildGrid(const std::vector<glm::vec3>& points);
    void BuildBorder(float extendOffset);
    int CellCoordinate(float value, int axis) const;

    int _size = 0;
    std::vector<uint8_t> _island;
    std::vector<Entry> _entries;
    std::vector<uint32_t> _cellStart;
    /// The texels of each cell lie in this rectangle of the map.
    std::vector<TexelRect> _cellRects;
    glm::vec3 _gridMin{0.0f};
    glm::ivec3 _cells{0};
    float _cellSize = 1.0f;
    int _reach = 0;
    std::vector<BorderTexel> _border;
    std::vector<uint32_t> _borderRowStart;
};

template <class Visit>
TexelRect PaintableSurface::ForEachTexelWithin(const glm::vec3& centre, float radius, Visit&& visit) const {
    TexelRect touched;
    if (_entries.empty() || !(radius > 0.0f)) return touched;
    glm::ivec3 lo, hi;
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = CellCoordinate(centre[axis] - radius, axis);
        hi[axis] = CellCoordinate(centre[axis] + radius, axis);
        if (hi[axis] < 0 || lo[axis] >= _cells[axis]) return touched;
        lo[axis] = glm::max(lo[axis], 0);
        hi[axis] = glm::min(hi[axis], _cells[axis] - 1);
    }
    const float radius2 = radius * radius;
    for (int z = lo.z; z <= hi.z; ++z) {
        for (int y = lo.y; y <= hi.y; ++y) {
            const size_t row = (static_cast<size_t>(z) * _cells.y + y) * _cells.x;
            for (int x = lo.x; x <= hi.x; ++x) {
                const size_t cell = row + static_cast<size_t>(x);
                bool hit = false;
                for (uint32_t i = _cellStart[cell], last = _cellStart[cell + 1]; i < last; ++i) {
                    const Entry& entry = _entries[i];
                    const glm::vec3 d = entry.point - centre;
                    const float distance2 = d.x * d.x + d.y * d.y + d.z * d.z;
                    if (distance2 > radius2) continue;
                    visit(entry.texel, distance2);
                    hit = true;
                }
                // The cell's whole rectangle: a little more to copy, far less to track.
                if (hit) touched.Include(_cellRects[cell]);
            }
        }
    }
    return touched;
}

}  // namespace game
