/*
 * Appends one polygon to the shared vertex and index lists, extending the last batch when picture
 * and clip match so draw order survives.
 */
#include "engine/render/internal/UiGeometry.h"

namespace engine::internal {

void UiGeometry::AddPolygon(const UiVertex* points, size_t count, const Texture* texture, bool clipped, const glm::vec4& clip) {
    if (count < 3) return;
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), points, points + count);
    const bool joins = !batches.empty() && batches.back().texture == texture && batches.back().clipped == clipped &&
                       (!clipped || batches.back().clip == clip);
    if (!joins) batches.push_back({texture, static_cast<uint32_t>(indices.size()), 0, clipped, clip});
    // Four points starting at vertex 8 give triangles 8,9,10 and 8,10,11, the six indices counted
    // below.
    for (uint32_t i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
    batches.back().indexCount += static_cast<uint32_t>((count - 2) * 3);
}

}  // namespace engine::internal
