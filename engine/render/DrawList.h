#pragma once

#include "engine/core/Color.h"
#include "engine/render/RenderView.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Texture;

/// One mesh draw: a sub-mesh of a mesh at a pose with a material. Sprites and particles add a
/// tint (multiplied in) and a picture that stands in for the material's "_BaseMap".
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    glm::mat4 model{1.0f};
    const Material* material = nullptr;
    Color tint = Color::White();
    const Texture* texture = nullptr;
    /// Drawn from both sides (sprites, lines, particles, flat fans).
    bool twoSided = false;
    /// Forced unlit (lines, particles) whatever the material says.
    bool unlit = false;
    /// Distance in front of the camera, for drawing see-through surfaces back to front.
    float depth = 0.0f;
};

/// A coloured segment of the debug overlay.
struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    Color color = Color::White();
};

/// The light a frame is lit by: one directional light (the direction it shines in) and ambient.
struct LightSettings {
    glm::vec3 direction{0.3f, -1.0f, 0.45f};
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.42f, 0.45f, 0.5f, 1.0f};
};

/// What one frame draws from one camera: opaque draws grouped by material and mesh, see-through
/// ones back to front, and the debug overlay's lines.
class DrawList {
public:
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<DebugLine> debugLines;
    LightSettings light;
    Color background{0.53f, 0.71f, 0.86f, 1.0f};

    void Clear();
    /// Puts the item in its pass by its material (see-through from render queue 3000).
    void Add(const DrawItem& item);
    void AddTransparent(const DrawItem& item) { transparent.push_back(item); }
    /// Orders both passes for drawing.
    void Sort();
    size_t size() const { return opaque.size() + transparent.size(); }

private:
    struct Key {
        uint64_t group;
        uint32_t subMesh;
        uint32_t index;
    };
    std::vector<Key> _order;
    std::vector<DrawItem> _sorted;
};

}  // namespace engine
