#pragma once

#include "engine/core/Color.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::internal {

struct UiVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color = Color::White();
};

/// A run of triangles drawn with one picture (null: plain colour) inside one clip rectangle.
struct UiBatch {
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    /// Lower-left corner and size in screen pixels.
    glm::vec4 clip{0.0f};
};

/// The triangles of a UI, in draw order.
struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    /// A convex polygon (a fan from its first point) with one picture and clip.
    void AddPolygon(const UiVertex* points, size_t count, const Texture* texture, bool clipped, const glm::vec4& clip);
};

}  // namespace engine::internal
