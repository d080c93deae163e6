#pragma once

#include "engine/core/EngineModule.h"

#include <functional>
#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class UiPainter;

/// The windowed presentation: an SDL window that draws what the scene holds (a top-down view of
/// the active objects, under the visible UI) and turns window events into the platform's focus,
/// pause and quit. The Screen follows the window's size.
class WindowPresenter : public EngineModule {
public:
    WindowPresenter();
    ~WindowPresenter() override;

    bool IsOpen() const { return _window != nullptr; }

    void Input() override;
    void Presentation() override;

    /// Pointer events in window pixels, for the UI input layer to take.
    static inline std::function<void(int x, int y, bool down)> PointerButton;
    static inline std::function<void(int x, int y)> PointerMoved;
    static inline std::function<void()> BackPressed;

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<UiPainter> _ui;
};

}  // namespace engine
