// The mower's lawn on the CPU: one stroke of the mower's cut (the support and widened masks
// included), the stroke that paints the whole lawn back, and the coverage count, over a 1024 x
// 1024 mask laid on a 20 x 20 lawn.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "minigames/paint_mask/PaintManager.h"
#include "minigames/paint_mask/Paintable.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Color kMowed{0.55f, 0.8f, 0.35f, 1.0f};

struct Lawn {
    Engine engine;
    game::PaintManager* manager = nullptr;
    game::Paintable* paintable = nullptr;

    Lawn() {
        manager = GameObject::Create("Paint Manager")->AddComponent<game::PaintManager>();
        GameObject* lawn = GameObject::Create("Lawn");
        lawn->transform()->SetLocalScale({2.0f, 1.0f, 2.0f});  // the 10 x 10 plane made 20 x 20
        lawn->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Plane);
        paintable = lawn->AddComponent<game::Paintable>();
        engine.Step(kFrame);
        Restore();
        manager->SetMax(*paintable);
    }
    void Restore() { manager->paint(*paintable, {0.0f, 0.0f, 0.0f}, 20.0f, 1.0f, 1.0f, manager->BaseColor()); }
};

void BM_MowerStroke(benchmark::State& state) {
    Lawn lawn;
    float x = -9.0f;
    for (auto _ : state) {
        lawn.manager->paint(*lawn.paintable, {x, 0.0f, 0.5f}, 0.75f, 1.0f, 1.0f, kMowed);
        x = x > 9.0f ? -9.0f : x + 0.05f;
    }
}
BENCHMARK(BM_MowerStroke)->Unit(benchmark::kMicrosecond);

void BM_RestoreLawn(benchmark::State& state) {
    Lawn lawn;
    for (auto _ : state) lawn.Restore();
}
BENCHMARK(BM_RestoreLawn)->Unit(benchmark::kMillisecond);

void BM_CountCoverage(benchmark::State& state) {
    Lawn lawn;
    for (auto _ : state) benchmark::DoNotOptimize(lawn.manager->GetPercentCovered(*lawn.paintable));
}
BENCHMARK(BM_CountCoverage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
