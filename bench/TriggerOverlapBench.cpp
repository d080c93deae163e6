// Trigger volumes with visitors inside: 20 box triggers, 100 capsule agents (kinematic
// bodies moved by code every step, as agents are), each agent inside one trigger, so 100
// overlapping pairs report a stay every step. One physics step is measured: the poses pushed
// in, the world stepped, the overlaps found and the callbacks delivered.
// Target: under 0.2 ms a step.
#include "engine/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int kTriggers = 20;
constexpr int kAgentsPerTrigger = 5;

class Visits : public Component {
public:
    int64_t enters = 0;
    int64_t stays = 0;
    int64_t exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

struct Agent {
    Transform* transform;
    glm::vec3 home;
    float phase;
};

void BuildLevel(std::vector<Visits*>& zones, std::vector<Agent>& agents) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({120, 1, 120});
    for (int z = 0; z < kTriggers; ++z) {
        glm::vec3 centre((z % 5) * 12.0f - 24.0f, 1.0f, (z / 5) * 12.0f - 18.0f);
        GameObject* zone = GameObject::Create("Zone");
        zone->transform()->SetPosition(centre);
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({6, 3, 6});
        box->SetIsTrigger(true);
        zones.push_back(zone->AddComponent<Visits>());
        for (int a = 0; a < kAgentsPerTrigger; ++a) {
            GameObject* walker = GameObject::Create("Walker");
            glm::vec3 home = centre + glm::vec3((a - 2) * 1.0f, 0.0f, 0.0f);
            walker->transform()->SetPosition(home);
            walker->AddComponent<CapsuleCollider>();
            walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
            agents.push_back({walker->transform(), home, a * 1.3f});
        }
    }
}

/// Every agent walks a small circle inside its trigger.
void MoveAgents(std::vector<Agent>& agents, double t) {
    for (Agent& a : agents) {
        float angle = static_cast<float>(t) * 2.0f + a.phase;
        a.transform->SetPosition(a.home + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 0.4f);
    }
}

void BM_TriggerOverlapStep(benchmark::State& state) {
    Engine engine;
    std::vector<Visits*> zones;
    std::vector<Agent> agents;
    BuildLevel(zones, agents);
    engine.Step(1.0f / 60.0f);
    PhysicsModule& physics = *engine.GetModule<PhysicsModule>();
    double t = 0;
    for (int i = 0; i < 10; ++i) {  // everyone inside and settled
        MoveAgents(agents, t += Time::fixedDeltaTime);
        physics.PhysicsStep(Time::fixedDeltaTime);
    }
    int64_t staysBefore = 0;
    for (Visits* z : zones) staysBefore += z->stays;
    for (auto _ : state) {
        state.PauseTiming();
        MoveAgents(agents, t += Time::fixedDeltaTime);
        state.ResumeTiming();
        physics.PhysicsStep(Time::fixedDeltaTime);
    }
    int64_t enters = 0, stays = -staysBefore, exits = 0;
    for (Visits* z : zones) {
        enters += z->enters;
        stays += z->stays;
        exits += z->exits;
    }
    state.counters["stays_per_step"] = static_cast<double>(stays) / static_cast<double>(state.iterations());
    state.counters["enters"] = static_cast<double>(enters);
    state.counters["exits"] = static_cast<double>(exits);
}
BENCHMARK(BM_TriggerOverlapStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
