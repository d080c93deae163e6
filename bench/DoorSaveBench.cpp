// What a door save costs the frame that makes it: the save of a large record (2,000 flags,
// 200 quests, 500 catalogue records) with its SavingData handler (the server upload to a
// local game server), plus the rest of that frame. The disk is stood in for by fsync, which
// here takes the given milliseconds, as a phone's flash does under load.
// Target: under 3 ms with a slow disk.
#include "core/flags/FlagManager.h"
#include "core/flags/IntGameFlag.h"
#include "core/save/GamePersistence.h"
#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpModule.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/JsonSerializer.h"
#include "engine/util/Base64.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "world/pickups/CollectionManager.h"

#include "LargeSave.h"
#include "LocalServer.h"

#include <benchmark/benchmark.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_syncMilliseconds{0};

}  // namespace

// The slow-disk stand-in: every sync of the process takes the set time first.
extern "C" int fsync(int fd) {
    if (int ms = g_syncMilliseconds.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

using bench::kFlags;
using bench::LargeSave;
using bench::Numbered;

constexpr float kFrame = 1.0f / 60.0f;
const std::string kAccount = "door-bench";

/// The game server: it knows the player and takes every upload.
void ServeGame(bench::LocalServer& server) {
    const std::string player = "/api/players/" + engine::Base64::Encode(kAccount);
    auto reply = [](std::string body) {
        return [body](const httplib::Request&, httplib::Response& r) { r.set_content(body, "application/json"); };
    };
    server.Routes().Get(player, reply(R"({"playerId":")" + engine::Base64::Encode(kAccount) + R"("})"));
    server.Routes().Put(player, reply("{}"));
    server.Routes().Post(player + "/flags", reply("[]"));
    server.Start();
}

std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prankels-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_DoorSaveFrame(benchmark::State& state) {
    bench::LocalServer server;
    ServeGame(server);
    const std::filesystem::path dir = MakeDirectory();
    setenv("PRANKELS_DATA_DIR", dir.c_str(), 1);
    setenv("PRANKELS_SERVER_URL", server.Url("/api").c_str(), 1);
    setenv("PRANKELS_CONNECTIVITY_URL", server.Url("/online").c_str(), 1);
    engine::Log::SetLevel(spdlog::level::warn);  // the load and the upload log the whole save
    engine::Preferences::Reload();
    {
        auto engine = std::make_unique<engine::Engine>(engine::Engine::Options{dir / "content"});
        for (int i = 0; i < kFlags; ++i) engine->content().CreateAsset<game::IntGameFlag>(Numbered("Flag ", i), {"default"});
        engine::Preferences::SetString(game::GameServerDataController::kSwitchedIdKey, "true");
        engine::Preferences::SetString(game::GameServerDataController::kPlayerIdKey, engine::Base64::Encode(kAccount));
        engine::Preferences::SetString(game::GamePersistence::kGameDataKey, engine::ToJson(LargeSave()));
        engine::GameObject* root = engine::GameObject::Create("GAME MANAGER");
        root->AddComponent<game::SceneTransitionManager>();
        auto* client = root->AddComponent<game::GameServerDataController>();
        root->AddComponent<game::FlagManager>();
        root->AddComponent<game::CollectionManager>();
        auto* persistence = root->AddComponent<game::GamePersistence>();
        auto* door = engine::GameObject::Create("Door")->AddComponent<game::SceneTransitionTrigger>();
        auto* http = engine->GetModule<engine::HttpModule>();
        for (int i = 0; i < 100000 && !(persistence->Bound() && client->AccountReceived() && http->InFlight() == 0); ++i) {
            engine->Step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!persistence->Bound() || !client->AccountReceived()) state.SkipWithError("the save did not bind to the account");

        g_syncMilliseconds = static_cast<int>(state.range(0));
        std::vector<double> frames;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            persistence->SaveGameAndPosition(door);
            engine->Step(kFrame);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            state.PauseTiming();
            // Doors are seconds apart: the upload and the disk have had their time.
            for (int i = 0; i < 200 && http->InFlight() > 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                engine->Step(kFrame);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3 * state.range(0) + 5));
            state.ResumeTiming();
        }
        g_syncMilliseconds = 0;
        std::sort(frames.begin(), frames.end());
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p95_ms"] = frames[frames.size() * 95 / 100];
    }
    engine::Preferences::Reload();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DoorSaveFrame)->Arg(0)->Arg(10)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
