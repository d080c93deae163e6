#include "engine/presentation/internal/UiPainter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestWorld.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

/// The window's UI overlay drawn into a software surface the size of the screen.
class UiPainterTest : public uitest::UiTest {
protected:
    UiPainterTest() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = MakeCanvas();
    }
    ~UiPainterTest() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    /// The colour at a screen point (origin lower left).
    SDL_Color At(int x, int y) const {
        auto* pixels = static_cast<Uint8*>(surface->pixels);
        Uint8* p = pixels + (1080 - 1 - y) * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    void Paint() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        UiPainter painter(renderer);
        painter.Paint(1080);
        SDL_RenderPresent(renderer);
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    Canvas* canvas;
};

TEST_F(UiPainterTest, VisibleImagesAreDrawnAsBoxesWhereTheirRectanglesAreAndHiddenOnesAreNot) {
    MakeImage("Red", canvas, {-500, 0}, {200, 100})->SetColor({1, 0, 0, 1});
    Image* bar = MakeImage("Bar", canvas, {300, 0}, {400, 50});
    bar->SetColor({0, 0, 1, 1});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    Image* hidden = MakeImage("Hidden", canvas, {0, 300}, {100, 100});
    hidden->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    Paint();
    EXPECT_EQ(At(460, 540).r, 255);  // the red box's centre
    EXPECT_EQ(At(560 + 5, 540).r, 0);  // just right of it
    EXPECT_EQ(At(1060 + 40, 540).b, 255);  // within the first quarter of the bar
    EXPECT_EQ(At(1060 + 200, 540).b, 0);   // past its fill
    EXPECT_EQ(At(960, 840).g, 0);
}

}  // namespace
