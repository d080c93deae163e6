// Per-frame costs of effects and sound: particle simulation, playing sources, pool reuse.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/effects/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_ParticleFrame(benchmark::State& state) {
    Engine engine;
    const int systems = static_cast<int>(state.range(0));
    for (int i = 0; i < systems; ++i) {
        auto* system = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
        system->SetRateOverTime(100.0f);
        system->SetStartLifetime(2.0f);
        system->SetGravityModifier(1.0f);
        system->SetSimulationSpace(ParticleSystemSimulationSpace::World);
    }
    // 150 frames of 1/60 s are 2.5 s, longer than the 2 s lifetime, so births and deaths balance
    // before timing starts: 100 a second for 2 s gives 200.
    for (int i = 0; i < 150; ++i) engine.Step(kFrame);  // fill up to 200 live particles each
    for (auto _ : state) engine.Step(kFrame);
    // With the argument 10 an iteration counts 10 * 200 = 2,000 items. The 200 follows from the
    // rate and lifetime set above and must change with them.
    state.SetItemsProcessed(state.iterations() * systems * 200);
    state.SetLabel("items = live particles");
}
BENCHMARK(BM_ParticleFrame)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_PlayingSourcesFrame(benchmark::State& state) {
    Engine engine;
    auto* clip = engine.content().CreateAsset<AudioClip>("Loop");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        // Looping keeps the sources playing however many iterations run, so the item count below
        // stays true.
        source->SetLoop(true);
        source->Play();
    }
    for (auto _ : state) engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlayingSourcesFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

// Only one item is out at a time and it goes back before the next Get, so the loop measures reuse,
// not make_shared.
void BM_PoolGetRelease(benchmark::State& state) {
    ObjectPoolDef<std::shared_ptr<int>> def;
    def.create = [] { return std::make_shared<int>(0); };
    ObjectPool<std::shared_ptr<int>> pool(std::move(def));
    for (auto _ : state) {
        auto item = pool.Get();
        benchmark::DoNotOptimize(item);
        // Moving gives up this loop's reference, leaving item null until the next pass declares a
        // new one.
        pool.Release(std::move(item));
    }
}
BENCHMARK(BM_PoolGetRelease);

}  // namespace

BENCHMARK_MAIN();
