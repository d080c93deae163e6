// A launch against an account record of 20 MB (300,000 flag records: a game's 200 flags and
// many the game does not know, which stay in the save): the frames from the first one until
// the save is bound to the account and the flag post has been answered. The reply comes from a
// local game server. Arg 0: a first launch on the device (no local save); arg 1: a later one,
// whose local save holds the same records and which the server copy wins.
// Target: no frame over 100 ms (max_frame_ms).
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
#include "world/pickups/CollectionManager.h"

#include "LocalServer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kKnownFlags = 200;
constexpr int kRecords = 300'000;
const std::string kAccount = "large-account-bench";

std::string FlagName(int i) { return "Flag " + std::to_string(i); }

/// The account record: every flag with a server id and a value, the game's own first.
game::PlayerData Account() {
    game::PlayerData account;
    account.playerId = engine::Base64::Encode(kAccount);
    for (int i = 0; i < kRecords; ++i) {
        auto record = std::make_shared<game::GameFlagData>();
        record->_id = "65a1f0c2e4b0a1b2c3d4" + std::to_string(i);
        record->name = FlagName(i);
        record->value = std::to_string(i % 997);
        account.gameFlags.Add(record);
    }
    return account;
}

std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prankels-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_LargeAccountLaunch(benchmark::State& state) {
    const game::PlayerData account = Account();
    const std::string reply = engine::ToJson(account);
    bench::LocalServer server;
    const std::string player = "/api/players/" + account.playerId;
    server.Routes().Get(player, [&](const httplib::Request&, httplib::Response& r) { r.set_content(reply, "application/json"); });
    server.Routes().Put(player, [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
    server.Routes().Post(player + "/flags", [](const httplib::Request&, httplib::Response& r) { r.set_content("[]", "application/json"); });
    server.Routes().Get("/online", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    server.Start();
    const std::filesystem::path dir = MakeDirectory();
    setenv("PRANKELS_DATA_DIR", dir.c_str(), 1);
    setenv("PRANKELS_SERVER_URL", server.Url("/api").c_str(), 1);
    setenv("PRANKELS_CONNECTIVITY_URL", server.Url("/online").c_str(), 1);
    engine::Log::SetLevel(spdlog::level::warn);
    double worst = 0.0, total = 0.0;
    size_t mb = reply.size() >> 20;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir / "prefs.json");
        engine::Preferences::Reload();
        engine::Preferences::SetString(game::GameServerDataController::kSwitchedIdKey, "true");
        engine::Preferences::SetString(game::GameServerDataController::kPlayerIdKey, account.playerId);
        if (state.range(0) == 1) {
            game::GameData save(1);
            save.GameFlagDatas = account.gameFlags;
            engine::Preferences::SetString(game::GamePersistence::kGameDataKey, engine::ToJson(save));
            engine::Preferences::SetString(game::GamePersistence::kLastConnectedKey, "true");
        }
        engine::Preferences::Save();
        engine::Preferences::Reload();  // the launch reads the store from disk
        state.ResumeTiming();

        const auto launch = std::chrono::steady_clock::now();
        auto engine = std::make_unique<engine::Engine>(engine::Engine::Options{dir / "content"});
        engine::Preferences::Load();  // as the game does at launch, before its first frame
        for (int i = 0; i < kKnownFlags; ++i) engine->content().CreateAsset<game::IntGameFlag>(FlagName(i), {"default"});
        engine::GameObject* root = engine::GameObject::Create("GAME MANAGER");
        root->AddComponent<game::SceneTransitionManager>();
        root->AddComponent<game::GameServerDataController>();
        root->AddComponent<game::FlagManager>();
        root->AddComponent<game::CollectionManager>();
        auto* persistence = root->AddComponent<game::GamePersistence>();
        auto* http = engine->GetModule<engine::HttpModule>();
        for (int i = 0; i < 100000 && !(persistence->Bound() && http->InFlight() == 0); ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine->Step(kFrame);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        total = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launch).count();
        if (!persistence->Bound()) state.SkipWithError("the save did not bind");
        if (persistence->GameData().GameFlagDatas.size() != static_cast<size_t>(kRecords)) {
            state.SkipWithError("records of flags the game does not know were lost");
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["max_frame_ms"] = worst;
    state.counters["launch_ms"] = total;
    state.counters["reply_MB"] = static_cast<double>(mb);
    engine::Preferences::Reload();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LargeAccountLaunch)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
