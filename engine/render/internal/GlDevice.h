#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/render/internal/UiGeometry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace engine::internal {

/// Counters of what the device did, for tests that check nothing is sent twice.
struct DeviceStats {
    uint64_t meshUploads = 0;
    uint64_t textureUploads = 0;
    uint64_t textureRowsUploaded = 0;
    uint64_t draws = 0;
};

/// The OpenGL 3.3 side of the renderer, on whatever context is current: one shader for every
/// surface (lit or unlit, colour, base map, mask, reveal), meshes and textures uploaded once
/// and again only when their version moves (a texture's changed rows only, when it can tell),
/// and the passes of a frame: opaque, see-through,
/// the world's UI, the debug overlay and the screen's UI.
class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// False (with the reason) when the shaders could not be built.
    bool ok() const { return _program != 0; }
    const std::string& error() const { return _error; }

    /// Binds the framebuffer (0 is the window's) and clears it.
    void BeginFrame(unsigned framebuffer, int width, int height, const Color& background);
    void DrawWorld(const DrawList& list, const RenderView& view);
    /// UI geometry in world space (world-space canvases), seen through the view.
    void DrawWorldUi(const UiGeometry& ui, const RenderView& view);
    /// UI geometry in screen pixels of a screen that size, stretched over the frame.
    void DrawScreenUi(const UiGeometry& ui, int screenWidth, int screenHeight);
    /// Forgets the uploads of meshes and textures that no longer exist.
    void EndFrame();

    const DeviceStats& stats() const { return _stats; }

private:
    struct GpuMesh {
        ObjectHandle owner;
        uint64_t version = 0;
        unsigned vao = 0, vbo = 0, ebo = 0;
        std::vector<std::pair<int, int>> subMeshes;  // first index, index count
    };
    struct GpuTexture {
        ObjectHandle owner;
        uint64_t version = 0;
        unsigned id = 0;
        int width = 0, height = 0;
    };
    struct Surface {
        Color color = Color::White();
        const Texture* baseMap = nullptr;
        const Texture* mask = nullptr;
        float reveal = -1.0f;
        bool lit = true;
    };

    bool BuildProgram();
    const GpuMesh* Upload(const Mesh& mesh);
    unsigned Bind(const Texture* texture);
    void DrawItems(const std::vector<DrawItem>& items, bool transparent);
    void SetSurface(const Surface& surface);
    void SetMatrices(const glm::mat4& model, const glm::mat4& viewProjection);
    void DrawLines(const std::vector<DebugLine>& lines, const glm::mat4& viewProjection);
    void DrawUi(const UiGeometry& ui, const glm::mat4& viewProjection, bool scissorInScreen, float scaleX, float scaleY);
    void StreamUi(const UiGeometry& ui);

    std::string _error;
    unsigned _program = 0;
    unsigned _white = 0;
    unsigned _streamVao = 0, _streamVbo = 0, _streamEbo = 0;
    int _uModel = -1, _uViewProjection = -1, _uNormalMatrix = -1, _uColor = -1, _uBaseMap = -1, _uMask = -1,
        _uHasMask = -1, _uReveal = -1, _uLit = -1, _uLightDirection = -1, _uLightColor = -1, _uAmbient = -1;
    glm::mat4 _viewProjection{1.0f};
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::unordered_map<const Texture*, GpuTexture> _textures;
    DeviceStats _stats;
};

}  // namespace engine::internal
