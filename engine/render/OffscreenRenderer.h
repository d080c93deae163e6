#pragma once

#include "engine/core/Color.h"

#include <memory>
#include <string>

namespace engine {

class Texture;
namespace internal {
class EglContext;
class FramePainter;
struct DeviceStats;
}  // namespace internal

/// Draws frames with no window, into a picture of its own (OpenGL 3.3 through EGL): what
/// tests check pixels of and what a screenshot is taken with when there is no window. It draws
/// what the running engine holds, as the window would.
class OffscreenRenderer {
public:
    /// Null, with the reason, when the machine offers no OpenGL 3.3 without a window.
    static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& error);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    void Resize(int width, int height);
    void SetDebugColliders(bool on) { _debugColliders = on; }

    /// Draws the current frame.
    void Render();
    /// The last frame's colour at a pixel (origin at the lower left).
    Color Pixel(int x, int y) const;
    /// The last frame, bottom row first.
    void ReadFrame(Texture& into) const;

    /// How many meshes and textures were uploaded, and draws made, since it was created.
    uint64_t meshUploads() const;
    uint64_t textureUploads() const;
    /// Rows of texture pixels sent: a whole upload sends every row, a partial one its band.
    uint64_t textureRowsUploaded() const;
    uint64_t draws() const;

private:
    OffscreenRenderer() = default;
    void MakeTarget();
    void FreeTarget();

    std::unique_ptr<internal::EglContext> _context;
    std::unique_ptr<internal::FramePainter> _painter;
    unsigned _framebuffer = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
    bool _debugColliders = false;
};

}  // namespace engine
