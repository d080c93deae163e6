// A flight preview: one thrown body created in a hand-stepped world holding copies of the
// level's obstacles, 100 fixed steps with its position read after each, then destroyed.
#include "engine/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

// The block gets a collider and no Rigidbody, so it stays where it is put and serves as floor or
// obstacle.
GameObject* Block(const glm::vec3& position, const glm::vec3& size) {
    GameObject* go = GameObject::Create("Block");
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

void BM_HundredStepPreview(benchmark::State& state) {
    Engine engine;
    PhysicsScene simulation = PhysicsScene::Create("Simulation");
    simulation.MoveGameObject(Block({0, -0.5f, 0}, {60, 1, 60}));
    // For i from 0 to 7 the blocks stand at x = -8, -5, and so on up to 13, in a row across z = 6.
    for (int i = 0; i < 8; ++i) simulation.MoveGameObject(Block({-8.0f + 3 * i, 1, 6}, {1, 2, 1}));
    std::vector<glm::vec3> line(100);
    for (auto _ : state) {
        GameObject* ghost = GameObject::Create("Ghost");
        ghost->transform()->SetPosition({0, 1.5f, 0});
        ghost->AddComponent<SphereCollider>()->SetRadius(0.2f);
        Rigidbody* body = ghost->AddComponent<Rigidbody>();
        // The ghost joins the simulation before the push, so the impulse acts on the body in the
        // world that Simulate steps.
        simulation.MoveGameObject(ghost);
        body->AddForce({3, 6, 9}, ForceMode::Impulse);
        for (size_t i = 0; i < line.size(); ++i) {
            simulation.Simulate(Time::fixedDeltaTime);
            line[i] = ghost->transform()->position();
        }
        Object::Destroy(ghost);
        // Destroy only queues the ghost. Without the flush, old ghosts would pile up in the
        // simulation at the point where the next one starts. The flush is part of the measured
        // time.
        engine.lifecycle().FlushDestroys();
        benchmark::DoNotOptimize(line.data());
    }
}
BENCHMARK(BM_HundredStepPreview)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
