#pragma once

#include "engine/core/EngineModule.h"
#include "engine/input/KeyCode.h"
#include "engine/render/RenderModule.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

namespace internal {
class FramePainter;
}

/// The windowed presentation: an SDL window with an OpenGL 3.3 context that draws each frame
/// as the main camera sees it, under the visible UI. Window events become the platform's:
/// the left mouse button is the first finger, keys are keys (Escape is the back button, F1
/// shows the collider overlay), focus changes are focus, minimising pauses, closing quits.
/// The Screen follows the window's size.
class WindowPresenter : public EngineModule, public FrameSource {
public:
    WindowPresenter();
    ~WindowPresenter() override;

    bool IsOpen() const { return _painter != nullptr; }

    void Input() override;
    void Presentation() override;
    bool CaptureFrame(Texture& into, std::string& error) override;

    /// Window events in window pixels, for the UI input layer to take.
    static inline std::function<void(int x, int y, bool down)> PointerButton;
    static inline std::function<void(int x, int y)> PointerMoved;
    static inline std::function<void()> BackPressed;
    static inline std::function<void(KeyCode key, bool down)> KeyChanged;
    static inline std::function<void(const std::string& text)> TextTyped;

private:
    void Close();
    void OnKey(int sdlKey, bool down, bool repeat);
    void DrawableSize(int& width, int& height) const;

    SDL_Window* _window = nullptr;
    void* _gl = nullptr;
    std::unique_ptr<internal::FramePainter> _painter;
    bool _pointerDown = false;
};

}  // namespace engine
