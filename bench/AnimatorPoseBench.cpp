// One frame of a zone's people moving: 20 of the shipped rigs on the shipped person graph,
// walking, running and standing, a few of them cross-fading between two of those at any
// time. Each frame steps every animator once: its graph, then its clips sampled into the
// rig's bones (the part worked out per frame; the skinning that follows is RenderFrameBench's).
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr int kPeople = 20;
constexpr float kFrame = 1.0f / 60.0f;
// Forward values that play the walk, the run and the idle.
constexpr float kPaces[] = {0.5f, 1.0f, 0.5f, 0.0f};

struct Zone {
    Engine engine;
    std::vector<Animator*> animators;

    Zone() {
        auto* graph = ContentStore::Instance().LoadAsset<AnimatorController>("animation/Player");
        for (int i = 0; i < kPeople; ++i) {
            GameObject* person = GameObject::Create("Person");
            person->transform()->SetPosition({static_cast<float>(i % 5) * 2.0f, 0, static_cast<float>(i / 5) * 2.0f});
            auto* animator = person->AddComponent<Animator>();
            animator->SetController(graph);
            ContentStore::Instance().InstantiateDocument(
                {{"prefab", "CharacterRig"}, {"overrides", {{":CharacterCustomization.CharacterDefinition", "looks/Player"}}}},
                person->transform());
            animator->SetFloat("Forward", kPaces[i % 4]);
            animators.push_back(animator);
        }
        engine.Step(kFrame);
    }
};

void BM_TwentyPeoplesPoses(benchmark::State& state) {
    Zone zone;
    int frame = 0;
    for (auto _ : state) {
        // Every few frames someone changes pace, so cross-fades run as they do in play.
        if (++frame % 15 == 0) {
            Animator* changing = zone.animators[static_cast<size_t>(frame / 15) % zone.animators.size()];
            const float forward = changing->GetFloat("Forward");
            changing->SetFloat("Forward", forward > 0.75f ? 0.5f : 1.0f);
        }
        for (Animator* animator : zone.animators) animator->Step(kFrame);
    }
    state.counters["people"] = kPeople;
}
BENCHMARK(BM_TwentyPeoplesPoses)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
