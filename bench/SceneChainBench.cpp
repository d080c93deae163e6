// A hierarchy nested 10,000 deep (each object the only child of the one before), built through
// the content loader as a scene's document is: objects made and parented, fields read, links
// resolved, then woken. Building grows linearly with the depth.
// Target: under 50 ms for the 10,000-deep chain.
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace {

/// {"name": "Link", "position": [0, 1, 0], "children": [{"name": "Link", ...}]}, depth levels.
nlohmann::json Chain(int depth) {
    nlohmann::json node = {{"name", "Link"}, {"position", {0, 1, 0}}};
    for (int i = 1; i < depth; ++i) {
        nlohmann::json parent = {{"name", "Link"}, {"position", {0, 1, 0}}};
        nlohmann::json children = nlohmann::json::array();
        children.push_back(std::move(node));
        parent["children"] = std::move(children);
        node = std::move(parent);
    }
    return node;
}

void BM_BuildChain(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::warn);
    engine::Engine engine;
    const nlohmann::json chain = Chain(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto roots = engine.content().InstantiateDocument(chain, nullptr, "chain");
        state.PauseTiming();
        if (roots.size() != 1) state.SkipWithError("the chain did not build");
        for (engine::GameObject* root : roots) engine::Object::Destroy(root);
        engine.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildChain)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
