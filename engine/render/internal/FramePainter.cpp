/*
 * Runs one frame through the device: UI geometry, clear, world, world-space UI, then screen UI
 * last so that it covers the rest.
 */
#include "engine/render/internal/FramePainter.h"

#include "engine/camera/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameBuilder.h"

namespace engine::internal {

namespace {
// What shows where no camera looks (a start-up screen of UI only).
constexpr Color kNoCamera{0.13f, 0.16f, 0.19f, 1.0f};
}  // namespace

void FramePainter::Paint(unsigned framebuffer, int width, int height, bool debugColliders) {
    Camera* camera = Camera::main();
    // Built whether or not there is a camera, so a screen of UI alone still shows.
    _ui.Build(_screenUi, _worldUi);
    _device.BeginFrame(framebuffer, width, height, camera ? _list.background : kNoCamera);
    if (camera) {
        const RenderView view = RenderView::Of(*camera, width, height);
        FrameBuilder::Build(view, _list, FrameBuilder::Options{debugColliders});
        _device.DrawWorld(_list, view);
        _device.DrawWorldUi(_worldUi, view);
    }
    // The UI is laid out in Screen's pixels, which may differ from the framebuffer's size; the
    // device scales between them.
    _device.DrawScreenUi(_screenUi, Screen::width, Screen::height);
    _device.EndFrame();
}

}  // namespace engine::internal
