// Saving and loading a large save: 2,000 flags, 200 quests and 500 catalogue records.
// Targets: the text built and stored atomically under 5 ms; load and bind under 10 ms.

#include "core/flags/FlagManager.h"
#include "core/flags/IntGameFlag.h"
#include "core/save/GamePersistence.h"
#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/JsonSerializer.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "LargeSave.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using bench::kFlags;
using bench::LargeSave;
using bench::Numbered;

/// An engine with 2,000 flag assets, a started flag manager and the large save stored.
class World {
public:
    // The variable is set before the preferences are reloaded and before the engine exists, so
    // whatever reads it at those points gets the new folder. The flag assets are made before the
    // FlagManager, whose first step then finds them in place, and the save is stored before any
    // GamePersistence is created.
    World() : _dir(MakeDirectory()) {
        setenv("PRANKELS_DATA_DIR", _dir.c_str(), 1);
        engine::Log::SetLevel(spdlog::level::warn);  // the load logs the whole save text
        engine::Preferences::Reload();
        _engine = std::make_unique<engine::Engine>(engine::Engine::Options{_dir / "content"});
        for (int i = 0; i < kFlags; ++i) _engine->content().CreateAsset<game::IntGameFlag>(Numbered("Flag ", i), {"default"});
        engine::GameObject* root = engine::GameObject::Create("GAME MANAGER");
        root->AddComponent<game::SceneTransitionManager>();
        root->AddComponent<game::FlagManager>();
        _engine->Step(1.0f / 60.0f);
        engine::Preferences::SetString(game::GamePersistence::kGameDataKey, engine::ToJson(LargeSave()));
        engine::Preferences::Save();
    }
    // The engine goes first, while the folder still exists, because a save manager destroyed with
    // it can still write its save. The folder is removed last.
    ~World() {
        _engine.reset();
        engine::Preferences::Reload();
        std::filesystem::remove_all(_dir);
    }

    /// A new, unbound save manager (the previous one is destroyed, saving as it goes).
    game::GamePersistence* FreshPersistence() {
        // The step between Destroy and Create lets the old manager finish, its last save included,
        // before the new one appears. On the first call the reference is empty and only the step
        // runs.
        if (_persistence) engine::Object::Destroy(_persistence->gameObject());
        _engine->Step(1.0f / 60.0f);
        _persistence = engine::GameObject::Create("Save")->AddComponent<game::GamePersistence>();
        return _persistence.Get();
    }

private:
    // mkdtemp overwrites the six X's in the string's own buffer, so the returned pattern is the
    // path of the folder just made.
    static std::filesystem::path MakeDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prankels-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }

    std::filesystem::path _dir;
    std::unique_ptr<engine::Engine> _engine;
    engine::Ref<game::GamePersistence> _persistence;
};

// One manager is loaded and bound before the loop, so only SaveGame is timed. The byte count
// multiplies the size of the save text, measured once after the loop, by the iterations.
void BM_SaveGame(benchmark::State& state) {
    World world;
    game::GamePersistence* persistence = world.FreshPersistence();
    game::GameServerDataController::PlayerBound.Raise();
    if (!persistence->Bound()) state.SkipWithError("the save did not bind");
    for (auto _ : state) persistence->SaveGame();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(engine::ToJson(persistence->GameData()).size()));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

// A manager binds once, so each round needs a fresh one, made with the clock paused. Binding
// happens inside Raise, which is why Bound can be checked straight after it.
void BM_LoadAndBind(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        game::GamePersistence* persistence = world.FreshPersistence();
        state.ResumeTiming();
        game::GameServerDataController::PlayerBound.Raise();
        if (!persistence->Bound()) state.SkipWithError("the save did not bind");
    }
}
BENCHMARK(BM_LoadAndBind)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
