// A TP swish frame while the player aims: the shipped scene in its gameplay with the game root
// as it boots, the throw held so its 100-step flight line is flown over the aisle every frame,
// the four stacks of six rolls standing, and ten rolls in flight (each thrown again once it has
// come down). Target: under 3 ms.
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiDriver.h"
#include "minigames/tp_swish/StackedItems.h"
#include "minigames/tp_swish/TpSwishManager.h"
#include "world/throwing/Throw.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRolls = 10;

std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prankels-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void StepSeconds(engine::Engine& engine, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) engine.Step(kFrame);
}

/// A roll sent from the player's end down the aisle, a little apart from the others.
void Launch(engine::Rigidbody& roll, int index) {
    roll.SetIsKinematic(false);
    roll.transform()->SetPosition({-1.5f + 0.3f * static_cast<float>(index), 1.6f, -6.0f});
    roll.SetVelocity({0.2f * static_cast<float>(index % 3 - 1), 4.0f, 7.0f});
}

/// Into the run as a player gets there: the tutorial's Play! and the intro's countdown. The
/// player's throw, or none (the benchmark then says why and stops).
game::Throw* ReachGameplay(engine::Engine& engine, benchmark::State& state) {
    if (!engine.scenes().LoadSceneNow("TpSwish")) {
        state.SkipWithError("no TpSwish scene");
        return nullptr;
    }
    StepSeconds(engine, 0.5f);
    engine::UiDriver driver;
    if (!driver.PressText("Play!")) {
        state.SkipWithError("the tutorial's Play! is not up");
        return nullptr;
    }
    StepSeconds(engine, 5.0f);
    auto* manager = engine::FindObjectOfType<game::TpSwishManager>();
    auto* thrower = engine::FindObjectOfType<game::Throw>();
    if (!manager || !manager->InGameplay() || !thrower) {
        state.SkipWithError("the run did not reach its gameplay");
        return nullptr;
    }
    return thrower;
}

void BM_TpSwishAimingFrame(benchmark::State& state) {
    const std::filesystem::path dir = MakeDirectory();
    setenv("PRANKELS_DATA_DIR", dir.c_str(), 1);
    setenv("PRANKELS_HEADLESS", "1", 1);
    engine::Log::SetLevel(spdlog::level::warn);
    {
        engine::Engine::Options options;
        options.runBootHooks = true;
        auto engine = std::make_unique<engine::Engine>(options);
        game::Throw* thrower = ReachGameplay(*engine, state);
        if (!thrower) {
            std::filesystem::remove_all(dir);
            return;
        }
        state.counters["stacks"] = static_cast<double>(engine::FindObjectsOfType<game::StackedItems>().size());

        std::vector<engine::Rigidbody*> rolls;
        for (int i = 0; i < kRolls; ++i) {
            engine::GameObject* roll = engine->content().Instantiate("TpRoll");
            rolls.push_back(roll->GetComponent<engine::Rigidbody>());
            Launch(*rolls.back(), i);
        }
        std::vector<double> frames;
        int frame = 0;
        for (auto _ : state) {
            state.PauseTiming();
            for (int i = 0; i < kRolls; ++i) {
                if (rolls[static_cast<size_t>(i)]->transform()->position().y < 0.5f) Launch(*rolls[static_cast<size_t>(i)], i);
            }
            state.ResumeTiming();
            auto start = std::chrono::steady_clock::now();
            // Sweeping the aim keeps the flight line changing, as a finger does.
            const float sweep = 0.3f * static_cast<float>(frame++ % 60 - 30) / 30.0f;
            thrower->Aim({sweep, 0.0f, 0.8f});
            engine->Step(kFrame);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(frames.begin(), frames.end());
        if (!frames.empty()) {
            state.counters["median_ms"] = frames[frames.size() / 2];
            state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TpSwishAimingFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
