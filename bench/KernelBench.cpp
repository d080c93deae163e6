// Per-frame costs of the engine kernel: update dispatch, routine resumes, event raises and
// prefab instantiation.
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// The update does next to nothing, so the measured time is mostly the cost of reaching it.
class Ticker : public Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Waiter : public Component {
public:
    int resumes = 0;
    // The routine never finishes, so the ones started during setup serve every measured frame. The
    // co_await is what hands control back; without it the first resume would spin forever.
    Routine Loop() {
        for (;;) {
            ++resumes;
            co_await Wait::Frame();
        }
    }
};

void BM_UpdateDispatch(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("T")->AddComponent<Ticker>();
    // One step before timing keeps the first frame of the new components out of the measurement.
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel("time per component = total / items");
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* w = GameObject::Create("W")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    // Takes the routines through their first frame untimed, so the loop sees only steady resumes.
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EventRaise10Handlers(benchmark::State& state) {
    Event<int> event;
    std::vector<Subscription> subs;
    int sum = 0;
    // The handlers share sum by reference, so each Raise(1) adds 10 to it; subs keeps the
    // subscriptions for the whole run.
    for (int i = 0; i < 10; ++i) subs.push_back(event.Subscribe([&sum](int v) { sum += v; }));
    for (auto _ : state) {
        event.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventRaise10Handlers);

// Writes a prefab of 50 objects, the root and 49 children, and returns the content root above
// "prefabs". A file from an earlier run is overwritten. The stream closes as the function returns,
// so the JSON is complete before a caller reads it.
std::filesystem::path WritePrefabContent() {
    auto root = std::filesystem::temp_directory_path() / "prankels-bench-content";
    std::filesystem::create_directories(root / "prefabs");
    std::ofstream out(root / "prefabs" / "Fifty.json");
    out << R"({"name": "Fifty", "children": [)";
    for (int i = 0; i < 49; ++i) {
        // The comma goes before each child but the first (i = 0), which leaves no trailing comma
        // to break the JSON.
        out << (i ? "," : "") << R"({"name": "Child)" << i << R"(", "position": [)" << i
            << R"(, 0, 1], "components": [{"type": "Animator", "_speed": 1.0}]})";
    }
    out << "]}";
    return root;
}

void BM_InstantiatePrefab50(benchmark::State& state) {
    // The argument is evaluated before the constructor runs, so the prefab file exists by the time
    // the engine gets its content directory.
    Engine engine(Engine::Options{WritePrefabContent()});
    engine.content().Instantiate("Fifty");  // parse once, as the game's store keeps documents
    for (auto _ : state) {
        GameObject* go = engine.content().Instantiate("Fifty");
        // Destroying the copy and stepping the engine happen off the clock, so only Instantiate is
        // timed.
        state.PauseTiming();
        Object::Destroy(go);
        engine.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiatePrefab50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
