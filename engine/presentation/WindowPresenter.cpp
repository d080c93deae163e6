#include "engine/presentation/WindowPresenter.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/presentation/internal/UiPainter.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {
constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr float kPixelsPerUnit = 20.0f;
}  // namespace

WindowPresenter::WindowPresenter() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No window: SDL could not start its video ({})", SDL_GetError());
        return;
    }
    _window = SDL_CreateWindow("Prankels", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                               SDL_WINDOW_RESIZABLE);
    if (!_window) {
        Log::Error("No window: {}", SDL_GetError());
        return;
    }
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        Log::Error("No renderer: {}", SDL_GetError());
        return;
    }
    _ui = std::make_unique<UiPainter>(_renderer);
}

WindowPresenter::~WindowPresenter() {
    _ui.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowPresenter::Input() {
    if (_window) {
        // The UI lays out against the window, in the pixels the mouse reports.
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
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
                if (PointerButton) PointerButton(event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (PointerMoved) PointerMoved(event.motion.x, event.motion.y);
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_ESCAPE && BackPressed) BackPressed();
                break;
            default: break;
        }
    }
}

void WindowPresenter::Presentation() {
    if (!_renderer) return;
    int w = kWidth, h = kHeight;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    // High-density displays render more pixels than the window reports.
    SDL_RenderSetScale(_renderer, 1.0f, 1.0f);
    SDL_SetRenderDrawColor(_renderer, 34, 40, 49, 255);
    SDL_RenderClear(_renderer);
    // A top-down view of every active object, x to the right and z up the screen.
    SDL_SetRenderDrawColor(_renderer, 238, 186, 76, 255);
    for (Scene* scene : SceneManager::Instance().LoadedScenes()) {
        for (GameObject* go : scene->AllObjects()) {
            if (!go->activeInHierarchy()) continue;
            glm::vec3 p = go->transform()->position();
            SDL_Rect r{static_cast<int>(w / 2 + p.x * kPixelsPerUnit) - 3, static_cast<int>(h / 2 - p.z * kPixelsPerUnit) - 3,
                       6, 6};
            SDL_RenderFillRect(_renderer, &r);
        }
    }
    if (_ui && Screen::width > 0) {
        SDL_RenderSetScale(_renderer, static_cast<float>(w) / static_cast<float>(Screen::width),
                           static_cast<float>(h) / static_cast<float>(Screen::height));
        _ui->Paint(Screen::height);
    }
    SDL_RenderPresent(_renderer);
}

}  // namespace engine
