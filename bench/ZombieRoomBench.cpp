// The zombie run's two heavy frames, on the shipped scene (content/scenes/Zombies.json):
// - the frame that lays out the room after next as the player walks into a room: five sections
//   made and laid, the room's nav-mesh rebuilt, ten zombies placed and built (room 7 holds
//   7 + 3), then the rest of that frame. Target: under 8 ms.
// - a frame of 13 zombies chasing the player, each setting a new destination as it ticks.
//   Target: under 0.5 ms for the zombies' ticks (the whole frame is reported beside it).
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/util/Random.h"
#include "minigames/zombies/ZombieNPC.h"
#include "minigames/zombies/ZombieRoomManager.h"
#include "world/character/Player.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prankels-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

/// The zombies scene loaded and started (rooms 0 and 1 laid out), bakes kept in a folder of
/// the run's own.
struct ZombieScene {
    std::filesystem::path data = MakeDirectory();
    std::unique_ptr<engine::Engine> engine;
    game::ZombieRoomManager* rooms = nullptr;
    ZombieScene() {
        engine::Log::SetLevel(spdlog::level::err);
        setenv("PRANKELS_DATA_DIR", data.c_str(), 1);
        engine = std::make_unique<engine::Engine>();
        engine::Random::Seed(31);
        if (!engine::SceneManager::Instance().LoadSceneNow("Zombies")) std::abort();
        engine->Step(kFrame);
        engine->Step(kFrame);
        rooms = engine::FindObjectOfType<game::ZombieRoomManager>();
        if (!rooms) std::abort();
    }
    ~ZombieScene() {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
};

void BM_BuildTheRoomAfterNext(benchmark::State& state) {
    ZombieScene scene;
    constexpr int kRoom = 7;
    for (auto _ : state) {
        scene.rooms->Build(kRoom);
        scene.rooms->SetZombies(kRoom);
        scene.engine->Step(kFrame);
        state.PauseTiming();
        if (scene.rooms->Room(kRoom)->SpawnZombies().size() != kRoom + 3u) state.SkipWithError("the room did not get its zombies");
        scene.engine->Step(kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildTheRoomAfterNext)->Unit(benchmark::kMillisecond);

void BM_ThirteenZombiesChasing(benchmark::State& state) {
    ZombieScene scene;
    game::ZombieRoom* room = scene.rooms->Room(0);
    game::Player* player = engine::FindObjectOfType<game::Player>();
    player->GetMovement()->Pause();
    const glm::vec3 centre = room->PlayerSpawn()->position() + glm::vec3(0, 0, 5.0f);
    player->GetMovement()->Teleport(centre, glm::quat(1, 0, 0, 0));
    // Thirteen zombies in a ring round the player, each unable to catch: they chase for good.
    std::vector<game::ZombieNPC*> zombies;
    for (int i = 0; i < 13; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 13.0f;
        const glm::vec3 at = centre + glm::vec3(std::cos(a), 0, std::sin(a)) * 4.0f;
        nlohmann::json doc = nlohmann::json::array(
            {{{"prefab", "Zombie"}, {"name", "Bench Zombie"}, {"position", {at.x, at.y, at.z}},
              {"overrides", {{":ZombieNPC._catchDistance", 0.0}, {":ZombieNPC._chaseDistance", 50.0}}}}});
        auto made = scene.engine->content().InstantiateDocument(doc, room->transform(), "bench zombie");
        if (made.size() != 1) std::abort();
        auto* zombie = made[0]->GetComponent<game::ZombieNPC>();
        zombie->Init();
        zombies.push_back(zombie);
    }
    scene.engine->Step(kFrame);
    double frameSeconds = 0.0;
    for (auto _ : state) {
        for (game::ZombieNPC* zombie : zombies) zombie->Tick();
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        scene.engine->Step(kFrame);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The player keeps away, so every zombie stays on the chase.
        player->GetMovement()->Teleport(centre, glm::quat(1, 0, 0, 0));
        state.ResumeTiming();
    }
    int chasing = 0;
    for (game::ZombieNPC* zombie : zombies) chasing += zombie->CurrentState() == zombie->Chase();
    state.counters["chasing"] = chasing;
    state.counters["rest_of_frame_ms"] = 1000.0 * frameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ThirteenZombiesChasing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
