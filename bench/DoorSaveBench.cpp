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

#include <benchmark/benchmark.h>
#include <httplib.h>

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

constexpr int kFlags = 2000;
constexpr int kQuests = 200;
constexpr int kCatalogue = 500;
constexpr float kFrame = 1.0f / 60.0f;
const std::string kAccount = "door-bench";

std::string Numbered(const char* prefix, int i) {
    std::string digits = std::to_string(i);
    return prefix + std::string(4 - digits.size(), '0') + digits;
}

game::GameData LargeSave() {
    game::GameData data(1);
    for (int i = 0; i < kFlags; ++i) {
        auto record = std::make_shared<game::GameFlagData>();
        record->_id = "65a1f0c2e4b0" + Numbered("a1b2c3d4", i);
        record->name = Numbered("Flag ", i);
        record->value = std::to_string(i * 37);
        data.GameFlagDatas.Add(record);
    }
    for (int i = 0; i < kQuests; ++i) {
        auto quest = std::make_shared<game::QuestData>();
        quest->Id = "65a1f0c2e4b0" + Numbered("q1b2c3d4", i);
        quest->Name = Numbered("Daily Quest ", i);
        quest->Active = i % 2 == 0;
        data.QuestDatas.Add(quest);
    }
    for (int i = 0; i < kCatalogue; ++i) {
        auto item = std::make_shared<game::CustomizationObjectData>();
        item->Id = "65a1f0c2e4b0" + Numbered("c1b2c3d4", i);
        item->Name = Numbered("Outfit Piece ", i);
        item->Owned = i % 4 == 0;
        data.CustomizationObjectDatas.Add(item);
    }
    return data;
}

/// The game server on 127.0.0.1: it knows the player and takes every upload.
class GameServer {
public:
    GameServer() {
        const std::string player = "/api/players/" + engine::Base64::Encode(kAccount);
        _server.Get(player, [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"playerId":")" + engine::Base64::Encode(kAccount) + R"("})", "application/json");
        });
        _server.Put(player, [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
        _server.Post(player + "/flags", [](const httplib::Request&, httplib::Response& r) { r.set_content("[]", "application/json"); });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~GameServer() {
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prankels-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_DoorSaveFrame(benchmark::State& state) {
    GameServer server;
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
