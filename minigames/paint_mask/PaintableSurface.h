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
    /// Calls visit(texel index, distance) for every covered texel whose point lies within the
    /// radius of the centre.
    template <class Visit>
    void ForEachTexelWithin(const glm::vec3& centre, float radius, Visit&& visit) const;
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
    glm::vec3 _gridMin{0.0f};
    glm::ivec3 _cells{0};
    float _cellSize = 1.0f;
    int _reach = 0;
    std::vector<BorderTexel> _border;
    std::vector<uint32_t> _borderRowStart;
};

template <class Visit>
void PaintableSurface::ForEachTexelWithin(const glm::vec3& centre, float radius, Visit&& visit) const {
    if (_entries.empty() || !(radius > 0.0f)) return;
    glm::ivec3 lo, hi;
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = CellCoordinate(centre[axis] - radius, axis);
        hi[axis] = CellCoordinate(centre[axis] + radius, axis);
        if (hi[axis] < 0 || lo[axis] >= _cells[axis]) return;
        lo[axis] = glm::max(lo[axis], 0);
        hi[axis] = glm::min(hi[axis], _cells[axis] - 1);
    }
    const float radius2 = radius * radius;
    for (int z = lo.z; z <= hi.z; ++z) {
        for (int y = lo.y; y <= hi.y; ++y) {
            // A run of cells along x is one run of entries.
            const size_t row = (static_cast<size_t>(z) * _cells.y + y) * _cells.x;
            const uint32_t first = _cellStart[row + lo.x];
            const uint32_t last = _cellStart[row + hi.x + 1];
            for (uint32_t i = first; i < last; ++i) {
                const Entry& entry = _entries[i];
                const glm::vec3 d = entry.point - centre;
                const float distance2 = glm::dot(d, d);
                if (distance2 <= radius2) visit(entry.texel, std::sqrt(distance2));
            }
        }
    }
}

}  // namespace game
