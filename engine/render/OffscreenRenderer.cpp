/*
 * Renders into a framebuffer of its own and reads the pixels back. Create sets up the context,
 * then the painter, then the target, and gives up with a reason if either of the first two fails.
 * Methods that issue GL calls make the context current first, since GL acts on whichever context
 * the thread has current.
 */
#include "engine/render/OffscreenRenderer.h"

#include "engine/render/Texture.h"
#include "engine/render/internal/EglContext.h"
#include "engine/render/internal/FramePainter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string& error) {
    auto context = internal::EglContext::Create(error);
    if (!context) return nullptr;
    // The version comes as major times ten plus minor, so 3.1 is 31 and is refused. The query
    // needs a current context, hence its place after the context's creation.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not offered (found " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + ")";
        return nullptr;
    }
    auto renderer = std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer());
    renderer->_context = std::move(context);
    renderer->_painter = std::make_unique<internal::FramePainter>();
    if (!renderer->_painter->ok()) {
        error = renderer->_painter->error();
        return nullptr;
    }
    renderer->Resize(width, height);
    return renderer;
}

// Also runs when Create gives up on a painter that is not ok. The painter and target go while the
// context is still alive and current.
OffscreenRenderer::~OffscreenRenderer() {
    if (_context) _context->MakeCurrent();
    _painter.reset();
    FreeTarget();
}

// Zeroing the names makes a second call harmless and tells Resize that no target exists.
void OffscreenRenderer::FreeTarget() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _color = _depth = 0;
}

void OffscreenRenderer::MakeTarget() {
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
}

void OffscreenRenderer::Resize(int width, int height) {
    // Sizes below one become one, so the target always has a pixel and the upper clamp in Pixel
    // never drops below zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == _width && height == _height && _framebuffer) return;
    _context->MakeCurrent();
    FreeTarget();
    _width = width;
    _height = height;
    MakeTarget();
}

void OffscreenRenderer::Render() {
    _context->MakeCurrent();
    _painter->Paint(_framebuffer, _width, _height, _debugColliders);
    // Waits until the GPU has finished the frame.
    glFinish();
}

Color OffscreenRenderer::Pixel(int x, int y) const {
    _context->MakeCurrent();
    uint8_t rgba[4] = {0, 0, 0, 0};
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Coordinates outside the frame read the nearest edge pixel.
    glReadPixels(std::clamp(x, 0, _width - 1), std::clamp(y, 0, _height - 1), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}

void OffscreenRenderer::ReadFrame(Texture& into) const {
    _context->MakeCurrent();
    std::vector<uint8_t> pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // Packs rows without padding, whatever alignment was set before. With an alignment of 8, rows
    // of 3 pixels (12 bytes) would start 16 bytes apart and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    into.Reinitialize(_width, _height);
    into.SetPixels(pixels);
}

uint64_t OffscreenRenderer::meshUploads() const { return _painter->stats().meshUploads; }
uint64_t OffscreenRenderer::textureUploads() const { return _painter->stats().textureUploads; }
uint64_t OffscreenRenderer::textureRowsUploaded() const { return _painter->stats().textureRowsUploaded; }
uint64_t OffscreenRenderer::draws() const { return _painter->stats().draws; }

}  // namespace engine
