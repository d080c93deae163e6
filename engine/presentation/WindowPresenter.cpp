/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns its events into engine calls and
 * callbacks, and paints frames into it. The constructor acquires video, window, context and
 * painter in that order; if a step fails it logs and leaves _painter null, on which Presentation
 * does nothing and CaptureFrame reports an error. Input brings the Screen size up to date and then
 * drains the event queue. Presentation and CaptureFrame share the same painting, but only
 * Presentation shows the result.
 */
#include "engine/presentation/WindowPresenter.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Links.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/FramePainter.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <vector>

namespace engine {

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

/// The platform's number of a key the game knows, or None.
KeyCode KeyOf(int sdlKey) {
    // SDL numbers letters and digits consecutively, and the offset carries over only while KeyCode
    // does the same: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKey - SDLK_0));
    switch (sdlKey) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        default: return KeyCode::None;
    }
}

}  // namespace

WindowPresenter::WindowPresenter() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No window: SDL could not start its video ({})", SDL_GetError());
        return;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _window = SDL_CreateWindow("Prankels", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        Log::Error("No window: {}", SDL_GetError());
        return;
    }
    _gl = SDL_GL_CreateContext(_window);
    if (!_gl) {
        Log::Error("No OpenGL 3.3 in the window: {}", SDL_GetError());
        Close();
        return;
    }
    // The game paces its own frames.
    SDL_GL_SetSwapInterval(0);
    // The painter is built after the context, which SDL makes current on creation, and is stored
    // only once it reports ok. A non-null _painter therefore means the window can draw.
    auto painter = std::make_unique<internal::FramePainter>();
    if (!painter->ok()) {
        Log::Error("The window cannot draw: {}", painter->error());
        Close();
        return;
    }
    _painter = std::move(painter);
    if (RenderModule* render = RenderModule::Current()) render->SetFrameSource(this);
    Links::SetWindowOpen(true);
    Log::Info("Window open: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

WindowPresenter::~WindowPresenter() {
    Links::SetWindowOpen(false);
    // The frame source is cleared only if it is still this window, so one set later by other code
    // stays in place.
    if (RenderModule* render = RenderModule::Current(); render && render->frameSource() == this) render->SetFrameSource(nullptr);
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Tears down in reverse order: the painter goes while its context exists and is current, then the
// context, then the window. The handles are nulled because the destructor calls this again after a
// constructor that failed and already closed.
void WindowPresenter::Close() {
    if (_gl) SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_gl));
    _painter.reset();
    if (_gl) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_gl));
    _gl = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
}

// Held keys repeat in SDL, and those repeats are dropped so that KeyChanged reports one press and
// one release. Escape and F1 are handled here and do not reach KeyChanged; releasing F1 falls
// through to KeyOf, which gives None.
void WindowPresenter::OnKey(int sdlKey, bool down, bool repeat) {
    if (repeat) return;
    if (sdlKey == SDLK_ESCAPE) {
        if (down && BackPressed) BackPressed();
        return;
    }
    if (sdlKey == SDLK_F1 && down) {
        if (RenderModule* render = RenderModule::Current()) render->SetDebugColliders(!render->debugColliders());
        return;
    }
    KeyCode key = KeyOf(sdlKey);
    if (key != KeyCode::None && KeyChanged) KeyChanged(key, down);
}

void WindowPresenter::Input() {
    if (_window) {
        // The UI lays out against the window, in the pixels the mouse reports.
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        // The size is updated before the events are read, so pointer callbacks run against the
        // current layout. A size of zero is ignored and the last usable one stays.
        if (w > 0 && h > 0 && (w != Screen::width || h != Screen::height)) Screen::SetResolution(w, h);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: Engine::Current().RequestQuit(); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Engine::Current().SetFocus(false);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Engine::Current().SetFocus(true);
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) Engine::Current().SetPaused(true);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) Engine::Current().SetPaused(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                // The state is recorded even when no PointerButton callback is set, because the
                // motion case below depends on it.
                _pointerDown = event.type == SDL_MOUSEBUTTONDOWN;
                if (PointerButton) PointerButton(event.button.x, event.button.y, _pointerDown);
                break;
            case SDL_MOUSEMOTION:
                // A finger only moves while it touches.
                if (_pointerDown && PointerMoved) PointerMoved(event.motion.x, event.motion.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: OnKey(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0); break;
            case SDL_TEXTINPUT:
                if (TextTyped) TextTyped(event.text.text);
                break;
            default: break;
        }
    }
}

// The drawable is measured in real pixels and can exceed the window size on a high-density
// display: a 960 x 540 window at double scale draws 1920 x 1080. Screen's size stands in when SDL
// reports nothing usable. Requires an open window.
void WindowPresenter::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
    if (width <= 0 || height <= 0) {
        width = Screen::width;
        height = Screen::height;
    }
}

void WindowPresenter::Presentation() {
    if (!_painter) return;
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_gl));
    int w = 0, h = 0;
    DrawableSize(w, h);
    RenderModule* render = RenderModule::Current();
    _painter->Paint(0, w, h, render && render->debugColliders());
    SDL_GL_SwapWindow(_window);
}

bool WindowPresenter::CaptureFrame(Texture& into, std::string& error) {
    if (!_painter) {
        error = "the window cannot draw";
        return false;
    }
    // The context must be current before painting and reading back, since GL calls act on
    // whichever context is current in the thread.
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_gl));
    int w = 0, h = 0;
    DrawableSize(w, h);
    RenderModule* render = RenderModule::Current();
    _painter->Paint(0, w, h, render && render->debugColliders());
    // Four bytes per pixel, so 960 x 540 needs 2,073,600. The casts make the multiplication run in
    // size_t and not in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The frame is read from the back buffer without a swap, as the back buffer's contents are
    // undefined after one.
    glReadBuffer(GL_BACK);
    // Rows are packed without padding to match the vector. An alignment of 8 left set elsewhere
    // would pad rows of odd width and write past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL returns the bottom row first, and the rows go to the texture in that order.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    into.Reinitialize(w, h);
    into.SetPixels(pixels);
    return true;
}

}  // namespace engine
