// One frame of a busy level: 100 agents walking to random destinations around 50 carved
// obstacles, each agent a kinematic body with a capsule, ten trigger zones counting visitors.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfSize = 40.0f;

// One fixed-seed generator serves the layout and the walkers' later destinations, so an extra draw
// anywhere shifts every position after it. It is static and carries on from where it stopped if
// the benchmark function runs again.
std::mt19937& Rng() {
    static std::mt19937 rng(1234);
    return rng;
}

// Keeps 2 units clear of the ground's edge, so x and z run from -38 to 38.
glm::vec3 RandomPoint() {
    std::uniform_real_distribution<float> d(-kHalfSize + 2.0f, kHalfSize - 2.0f);
    return {d(Rng()), 0.0f, d(Rng())};
}

/// Picks a new random destination whenever the last one is reached.
class Wanderer : public Component {
public:
    NavMeshAgent* agent = nullptr;
    int arrivals = 0;
    void Update() override {
        // A walker without a path, as at the start, asks for one and counts nothing. One with a
        // path counts an arrival once 0.5 or less remains, then moves on.
        if (agent->hasPath() && agent->remainingDistance() > 0.5f) return;
        if (agent->hasPath()) ++arrivals;
        agent->SetDestination(RandomPoint());
    }
};

class Zone : public Component {
public:
    int visits = 0;
    // Counts entries, not time spent inside; a walker that leaves and comes back counts again.
    void OnTriggerEnter(Collider&) override { ++visits; }
};

void BuildLevel(std::vector<Wanderer*>& wanderers, std::vector<Zone*>& zones) {
    GameObject* ground = GameObject::Create("Ground");
    // A box 1 thick centred at -0.5 has its top at height 0, where RandomPoint puts its points.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({kHalfSize * 2, 1, kHalfSize * 2});
    ground->AddComponent<NavMeshSurface>();
    for (int i = 0; i < 50; ++i) {
        GameObject* crate = GameObject::Create("Obstacle");
        glm::vec3 p = RandomPoint();
        crate->transform()->SetPosition({p.x, 1, p.z});
        crate->AddComponent<BoxCollider>()->SetSize({1.5f, 2, 1.5f});
        crate->AddComponent<NavMeshObstacle>()->SetSize({1.5f, 2, 1.5f});
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* zone = GameObject::Create("Zone");
        glm::vec3 p = RandomPoint();
        zone->transform()->SetPosition({p.x, 1, p.z});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({4, 2, 4});
        box->SetIsTrigger(true);
        zones.push_back(zone->AddComponent<Zone>());
    }
    // Comes after the ground and crates are in place and before the first agent is added, so the
    // walkers start with a mesh already built.
    NavMesh::Build();
    for (int i = 0; i < 100; ++i) {
        GameObject* walker = GameObject::Create("Walker");
        walker->SetTag("NPC");
        walker->transform()->SetPosition(RandomPoint());
        auto* agent = walker->AddComponent<NavMeshAgent>();
        agent->SetBaseOffset(1.0f);
        walker->AddComponent<CapsuleCollider>();
        walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* wanderer = walker->AddComponent<Wanderer>();
        // Must be set before the first Step, because Update uses the pointer unchecked.
        wanderer->agent = agent;
        wanderers.push_back(wanderer);
    }
}

void BM_HundredAgentsFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Wanderer*> wanderers;
    std::vector<Zone*> zones;
    BuildLevel(wanderers, zones);
    // These two seconds of game time stay out of the frame timings, but their arrivals and visits
    // do count in the totals below.
    for (int i = 0; i < 120; ++i) engine.Step(kFrame);  // everyone under way

    std::vector<double> frames;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.Step(kFrame);
        auto end = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(frames.begin(), frames.end());
    int arrivals = 0, visits = 0;
    for (Wanderer* w : wanderers) arrivals += w->arrivals;
    for (Zone* z : zones) visits += z->visits;
    // Sorting makes percentiles plain lookups: with 3000 frames the median is entry 1500 and the
    // 95th percentile entry 2850. At least one frame must have been timed.
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["p95_us"] = frames[frames.size() * 95 / 100];
    state.counters["arrivals"] = arrivals;
    state.counters["zone_visits"] = visits;
}
BENCHMARK(BM_HundredAgentsFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
