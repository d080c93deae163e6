#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/internal/GlDevice.h"
#include "engine/render/internal/UiGeometry.h"
#include "engine/render/internal/UiPainter.h"

namespace engine::internal {

/// Draws a whole frame on the current context: the world as the main camera sees it (no other
/// camera draws it), the world-space UI in it, then the screen's UI over everything.
class FramePainter {
public:
    FramePainter() = default;

    bool ok() const { return _device.ok(); }
    const std::string& error() const { return _device.error(); }
    const DeviceStats& stats() const { return _device.stats(); }

    void Paint(unsigned framebuffer, int width, int height, bool debugColliders);

private:
    GlDevice _device;
    UiPainter _ui;
    DrawList _list;
    UiGeometry _screenUi;
    UiGeometry _worldUi;
};

}  // namespace engine::internal
