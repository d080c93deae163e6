// One drag step over the in-the-bag clubs overlay at its fullest: the shipped scene with the
// overlay open on a bag that already holds nine clubs and three loose ones beside it (twelve
// pooled clubs), a finger dragging a loose club about, and the frame's UI draw lists built
// from the whole UI (HUD and overlay) after each move.
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/content/ContentStore.h"
#include "engine/input/UiInput.h"
#include "engine/render/internal/UiGeometry.h"
#include "engine/render/internal/UiPainter.h"
#include "engine/ui/RectTransformUtility.h"
#include "minigames/in_the_bag/InTheBagClubController.h"
#include "minigames/in_the_bag/InTheBagShopper.h"
#include "world/resources/Resource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kOpenings = 3;  // each bags three clubs, so the fourth shows nine in and three loose

glm::vec2 ScreenOf(const RectTransform* rect) {
    glm::vec2 centre{0.0f};
    RectTransformUtility::ScreenCenter(rect, centre);
    return centre;
}

void Steps(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

/// Drags a loose club onto the bag's front and lets go, a frame a move.
void DragIn(Engine& engine, game::GolfClub* club, const RectTransform* front) {
    UiInput& input = *UiInput::Instance();
    const glm::vec2 from = ScreenOf(club->RectTransform()), to = ScreenOf(front);
    input.PointerDown(from, 0);
    for (int i = 1; i <= 20; ++i) {
        input.PointerMove(glm::mix(from, to, static_cast<float>(i) / 20.0f), 0);
        engine.Step(kFrame);
    }
    input.PointerUp(to, 0);
    Steps(engine, 2);
}

/// Opens the overlay on the bag with a full supply.
void Open(Engine& engine, game::InTheBagClubController& overlay, game::GolfBag* bag) {
    if (game::Resource* supply = game::Resource::Active()) supply->SetCurrent(supply->Max());
    overlay.Show(bag);
    Steps(engine, 2);
}

void BM_ClubOverlayDragStep(benchmark::State& state) {
    Log::SetLevel(spdlog::level::off);
    Engine engine;
    engine.scenes().LoadSceneNow("InTheBag");
    engine.content().Instantiate("UI MANAGER");
    Steps(engine, 10);
    game::Resource* supply = FindObjectOfType<game::Resource>();
    if (supply) supply->SetActive();
    auto* overlay = game::InTheBagClubController::Instance.Get();
    auto* shopper = FindObjectOfType<game::InTheBagShopper>();
    if (!supply || !overlay || !shopper || !overlay->GolfBagUI()) {
        state.SkipWithError("the in-the-bag scene did not load");
        return;
    }
    const RectTransform* front = overlay->GolfBagUI()->OutterBag();
    for (int opening = 0; opening < kOpenings; ++opening) {
        Open(engine, *overlay, shopper->Bag());
        const size_t first = shopper->Bag()->PlacedClubs().size();
        for (size_t i = 0; i < 3; ++i) DragIn(engine, overlay->SpawnedClubs().At(first + i), front);
    }
    Open(engine, *overlay, shopper->Bag());
    if (overlay->SpawnedClubs().Count() != 12 || !overlay->IsOpen()) {
        state.SkipWithError("the overlay does not hold twelve clubs");
        return;
    }
    UiInput& input = *UiInput::Instance();
    game::GolfClub* club = overlay->SpawnedClubs().At(9);
    const glm::vec2 from = ScreenOf(club->RectTransform());
    input.PointerDown(from, 0);
    input.PointerMove(from + glm::vec2(30.0f, 0.0f), 0);  // past the drag threshold: the drag begins

    internal::UiPainter painter;
    internal::UiGeometry screen, world;
    std::vector<double> steps;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.05f;
        const glm::vec2 at = from + glm::vec2(std::cos(angle), std::sin(angle)) * 120.0f;
        auto start = std::chrono::steady_clock::now();
        input.PointerMove(at, 0);
        screen.Clear();
        world.Clear();
        painter.Build(screen, world);
        auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(screen.vertices.data());
        steps.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    input.PointerUp(from, 0);
    std::sort(steps.begin(), steps.end());
    state.counters["median_us"] = steps[steps.size() / 2];
    state.counters["p95_us"] = steps[steps.size() * 95 / 100];
    state.counters["ui_batches"] = static_cast<double>(screen.batches.size());
    state.counters["ui_vertices"] = static_cast<double>(screen.vertices.size());
}
BENCHMARK(BM_ClubOverlayDragStep)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
