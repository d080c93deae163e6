/*
 * Maps a mesh's texture space to world space so that brushes can find texels by position. Build
 * rasterises the triangles in texture coordinates, giving each covered texel a world point, then
 * sorts those texels into a uniform 3D grid and lists the uncovered texels near an island together
 * with the covered texel they copy. Widen later uses that list to refresh part of the displayed
 * mask. The world points are fixed at build time, so a transform that changes afterwards needs
 * another Build.
 */
#include "minigames/paint_mask/PaintableSurface.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace game {

namespace {

// A texel centre on an edge shared by two triangles can come out slightly negative for both
// through rounding; this slack keeps it from becoming a hole.
constexpr float kEdgeTolerance = 1e-5f;

// Twice the signed area of the triangle a, b, p, so the sign tells which side of the edge p is on:
// (0,0), (4,0), (0,4) gives 16, and swapping the first two gives -16.
float Edge(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

void TexelRect::Include(int x, int y) {
    // An empty rectangle has no meaningful bounds to compare with, so the first texel sets all
    // four.
    if (empty()) {
        xMin = xMax = x;
        yMin = yMax = y;
        return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

void TexelRect::Include(const TexelRect& other) {
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    xMin = std::min(xMin, other.xMin);
    xMax = std::max(xMax, other.xMax);
    yMin = std::min(yMin, other.yMin);
    yMax = std::max(yMax, other.yMax);
}

void PaintableSurface::Clear() {
    _size = 0;
    _island.clear();
    _entries.clear();
    _cellStart.clear();
    _cellRects.clear();
    _cells = glm::ivec3(0);
    _reach = 0;
    _border.clear();
    _borderRowStart.clear();
}

bool PaintableSurface::Build(const engine::Mesh& mesh, const glm::mat4& localToWorld, int size, float extendOffset) {
    Clear();
    const std::vector<glm::vec3>& vertices = mesh.vertices();
    const std::vector<glm::vec2>& uv = mesh.uv();
    const std::vector<int>& triangles = mesh.GetTriangles(0);
    // Only the vertex and coordinate counts are compared here; the indices are trusted to lie
    // within them.
    if (size <= 0 || triangles.empty() || uv.size() < vertices.size()) return false;

    _size = size;
    const size_t texels = static_cast<size_t>(size) * static_cast<size_t>(size);
    _island.assign(texels, 0);
    std::vector<glm::vec3> points(texels);
    // The bound leaves out one or two trailing indices that don't form a triangle.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        glm::vec2 corners[3];
        glm::vec3 world[3];
        for (int k = 0; k < 3; ++k) {
            const auto index = static_cast<size_t>(triangles[t + static_cast<size_t>(k)]);
            corners[k] = uv[index] * static_cast<float>(size);
            world[k] = glm::vec3(localToWorld * glm::vec4(vertices[index], 1.0f));
        }
        Rasterise(corners, world, points);
    }
    BuildGrid(points);
    BuildBorder(extendOffset);
    // False also covers a mesh whose triangles are so small or so far outside the texture that no
    // texel centre falls in them.
    return !_entries.empty();
}

void PaintableSurface::Rasterise(const glm::vec2 uv[3], const glm::vec3 world[3], std::vector<glm::vec3>& points) {
    const float area = Edge(uv[0], uv[1], uv[2]);
    // A triangle with no area in texture space covers nothing, and its area is the divisor of the
    // weights below.
    if (std::abs(area) < 1e-12f) return;
    const float lowX = std::min({uv[0].x, uv[1].x, uv[2].x});
    const float highX = std::max({uv[0].x, uv[1].x, uv[2].x});
    const float lowY = std::min({uv[0].y, uv[1].y, uv[2].y});
    const float highY = std::max({uv[0].y, uv[1].y, uv[2].y});
    // Texel centres sit at half steps; clamp before converting so wild coordinates stay defined.
    const float limit = static_cast<float>(_size);
    // The lower bounds may reach the size and the upper ones -1, so a triangle wholly outside
    // gives an empty loop: at size 1024, one starting at x 1100 runs from 1024 to 1023.
    const int x0 = static_cast<int>(std::clamp(std::floor(lowX - 0.5f), 0.0f, limit));
    const int x1 = static_cast<int>(std::clamp(std::ceil(highX - 0.5f), -1.0f, limit - 1.0f));
    const int y0 = static_cast<int>(std::clamp(std::floor(lowY - 0.5f), 0.0f, limit));
    const int y1 = static_cast<int>(std::clamp(std::ceil(highY - 0.5f), -1.0f, limit - 1.0f));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Dividing by the signed area makes the weights positive inside for either winding, so
            // mirrored islands are covered too.
            const float w0 = Edge(uv[1], uv[2], p) / area;
            const float w1 = Edge(uv[2], uv[0], p) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < -kEdgeTolerance || w1 < -kEdgeTolerance || w2 < -kEdgeTolerance) continue;
            const size_t texel = static_cast<size_t>(y) * static_cast<size_t>(_size) + static_cast<size_t>(x);
            _island[texel] = 1;
            // The weights carry the texel centre from texture space to the world. Where triangles
            // overlap in texture space, the later one keeps the texel.
            points[texel] = world[0] * w0 + world[1] * w1 + world[2] * w2;
        }
    }
}

int PaintableSurface::CellCoordinate(float value, int axis) const {
    const float cell = std::floor((value - _gridMin[axis]) / _cellSize);
    // Values off the grid become -1 or the cell count, so a caller can tell them from the edge
    // cells. Clamping before the cast keeps huge values within int range.
    return static_cast<int>(std::clamp(cell, -1.0f, static_cast<float>(_cells[axis])));
}

void PaintableSurface::BuildGrid(const std::vector<glm::vec3>& points) {
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    size_t covered = 0;
    for (size_t texel = 0; texel < _island.size(); ++texel) {
        if (!_island[texel]) continue;
        low = glm::min(low, points[texel]);
        high = glm::max(high, points[texel]);
        ++covered;
    }
    if (covered == 0) return;
    const glm::vec3 extent = high - low;
    const float longest = std::max({extent.x, extent.y, extent.z});
    _gridMin = low;
    // When all points coincide the extent is 0, and a cell size of 1 avoids dividing by it.
    _cellSize = longest > 0.0f ? longest / kCellsAlongLongestSide : 1.0f;
    // The added one gives a flat axis its single cell, while the cap stops the longest side from
    // gaining one too many; cellOf clamps the points on the far face into the last cell.
    for (int axis = 0; axis < 3; ++axis)
        _cells[axis] = std::min(kCellsAlongLongestSide, static_cast<int>(extent[axis] / _cellSize) + 1);

    auto cellOf = [&](const glm::vec3& p) {
        glm::ivec3 c;
        for (int axis = 0; axis < 3; ++axis) c[axis] = std::clamp(CellCoordinate(p[axis], axis), 0, _cells[axis] - 1);
        return (static_cast<size_t>(c.z) * _cells.y + c.y) * _cells.x + c.x;
    };
    const size_t cellCount = static_cast<size_t>(_cells.x) * _cells.y * _cells.z;
    _cellStart.assign(cellCount + 1, 0);
    for (size_t texel = 0; texel < _island.size(); ++texel) {
        // Counts go one slot late so that the running sum turns them into start offsets: cells
        // holding 2, 0 and 3 texels store 0, 2, 0, 3 and become 0, 2, 2, 5. A cell's entries lie
        // between its offset and the next.
        if (_island[texel]) ++_cellStart[cellOf(points[texel]) + 1];
    }
    for (size_t c = 0; c < cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
    // The write positions advance in a copy, as the start offsets must survive the filling.
    std::vector<uint32_t> fill(_cellStart.begin(), _cellStart.end() - 1);
    _entries.resize(covered);
    _cellRects.assign(cellCount, TexelRect{});
    for (size_t texel = 0; texel < _island.size(); ++texel) {
        if (!_island[texel]) continue;
        const size_t cell = cellOf(points[texel]);
        _entries[fill[cell]++] = {points[texel], static_cast<uint32_t>(texel)};
        _cellRects[cell].Include(static_cast<int>(texel % static_cast<size_t>(_size)), static_cast<int>(texel / static_cast<size_t>(_size)));
    }
}

void PaintableSurface::BuildBorder(float extendOffset) {
    // Fractions round up, so 0.5 reaches one texel and 1.5 two; zero or less turns widening off.
    _reach = extendOffset > 0.0f ? static_cast<int>(std::ceil(std::min(extendOffset, static_cast<float>(_size)))) : 0;
    _borderRowStart.assign(static_cast<size_t>(_size) + 1, 0);
    // The row starts are already all zero here, which reads as an empty range for every row.
    if (_reach == 0 || _entries.empty()) return;
    for (int y = 0; y < _size; ++y) {
        _borderRowStart[static_cast<size_t>(y)] = static_cast<uint32_t>(_border.size());
        for (int x = 0; x < _size; ++x) {
            if (OnIsland(x, y)) continue;
            int best = std::numeric_limits<int>::max();
            uint32_t source = 0;
            for (int dy = -_reach; dy <= _reach; ++dy) {
                for (int dx = -_reach; dx <= _reach; ++dx) {
                    const int d = dx * dx + dy * dy;
                    // The nearest covered texel wins and the first found keeps a tie. The window
                    // is square, so a reach of 1 includes diagonals, at a squared distance of 2.
                    if (d >= best || !OnIsland(x + dx, y + dy)) continue;
                    best = d;
                    source = static_cast<uint32_t>((y + dy) * _size + x + dx);
                }
            }
            if (best != std::numeric_limits<int>::max()) _border.push_back({static_cast<uint32_t>(y * _size + x), source});
        }
    }
    // The extra last offset closes the final row, letting Widen read row y + 1 without a special
    // case.
    _borderRowStart[static_cast<size_t>(_size)] = static_cast<uint32_t>(_border.size());
}

bool PaintableSurface::OnIsland(int x, int y) const {
    // BuildBorder probes past the texture's edges, so outside positions count as uncovered.
    if (x < 0 || y < 0 || x >= _size || y >= _size) return false;
    return _island[static_cast<size_t>(y) * static_cast<size_t>(_size) + static_cast<size_t>(x)] != 0;
}

void PaintableSurface::WriteIslands(engine::Texture& islands) const {
    if (islands.width() != _size || islands.height() != _size) islands.Reinitialize(_size, _size);
    std::span<uint8_t> pixels = islands.MutablePixels();
    const std::array<uint8_t, 4> covered = engine::Texture::Encode(engine::Color::White());
    const std::array<uint8_t, 4> open = engine::Texture::Encode(engine::Color::Clear());
    for (size_t texel = 0; texel < _island.size(); ++texel)
        std::memcpy(&pixels[texel * 4], _island[texel] ? covered.data() : open.data(), 4);
    islands.MarkRowsChanged(0, _size);
}

void PaintableSurface::Widen(std::span<const uint8_t> mask, std::span<uint8_t> widened, const TexelRect& rect) const {
    if (rect.empty() || _size == 0) return;
    const size_t needed = static_cast<size_t>(_size) * static_cast<size_t>(_size) * 4;
    if (mask.size() < needed || widened.size() < needed) return;
    // A changed texel can be the source of border texels up to the reach away, so the area grows
    // by that much: columns 10 to 12 with a reach of 1 become 9 to 13.
    const int x0 = std::max(rect.xMin - _reach, 0);
    const int x1 = std::min(rect.xMax + _reach, _size - 1);
    const int y0 = std::max(rect.yMin - _reach, 0);
    const int y1 = std::min(rect.yMax + _reach, _size - 1);
    if (x0 > x1 || y0 > y1) return;
    const size_t width = static_cast<size_t>(x1 - x0 + 1) * 4;
    for (int y = y0; y <= y1; ++y) {
        const size_t rowStart = (static_cast<size_t>(y) * static_cast<size_t>(_size) + static_cast<size_t>(x0)) * 4;
        // The plain copy comes first because it also covers border texels with the mask's own
        // content; the loop below then gives them their source's colour.
        std::memcpy(&widened[rowStart], &mask[rowStart], width);
        if (_border.empty()) continue;
        const auto first = _border.begin() + _borderRowStart[static_cast<size_t>(y)];
        const auto last = _border.begin() + _borderRowStart[static_cast<size_t>(y) + 1];
        const uint32_t lowTexel = static_cast<uint32_t>(y * _size + x0);
        const uint32_t highTexel = static_cast<uint32_t>(y * _size + x1);
        // The binary search relies on BuildBorder having listed each row's texels from left to
        // right. A source may lie outside the rectangle, which works because the whole mask is
        // readable.
        auto it = std::lower_bound(first, last, lowTexel, [](const BorderTexel& b, uint32_t t) { return b.texel < t; });
        for (; it != last && it->texel <= highTexel; ++it)
            std::memcpy(&widened[static_cast<size_t>(it->texel) * 4], &mask[static_cast<size_t>(it->source) * 4], 4);
    }
}

}  // namespace game
