// Nearest-point queries with no distance limit on the city's nav-mesh (content/scenes/CityZone.json),
// from points over the whole city and well beyond it, high and low: what a mole's target, a
// thrown pick-up or a Prankel's throw asks of the mesh. Target: under 50 us a query.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMesh.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

using namespace engine;

namespace {

std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prankels-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

/// Points over the city and up to `beyond` past its 60 x 60 ground, from under it to high above.
std::vector<glm::vec3> Sources(float beyond) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> across(-30.0f - beyond, 30.0f + beyond);
    std::uniform_real_distribution<float> up(-5.0f, 40.0f);
    std::vector<glm::vec3> points(1024);
    for (glm::vec3& p : points) p = {across(rng), up(rng), across(rng)};
    return points;
}

/// The city loaded, its mesh built, bakes kept in a folder of the run's own.
struct City {
    std::filesystem::path data = MakeDirectory();
    std::unique_ptr<Engine> engine;
    City() {
        setenv("PRANKELS_DATA_DIR", data.c_str(), 1);
        engine = std::make_unique<Engine>();
        if (!SceneManager::Instance().LoadSceneNow("CityZone")) std::abort();
        engine->Step(1.0f / 60.0f);
    }
    ~City() {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
};

void Query(benchmark::State& state, float beyond, int mask) {
    City city;
    const std::vector<glm::vec3> sources = Sources(beyond);
    size_t i = 0, found = 0;
    for (auto _ : state) {
        NavMeshHit hit;
        found += NavMesh::SamplePosition(sources[i++ % sources.size()], hit, NavMesh::kNoDistanceLimit, mask);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_NearestOverTheCity(benchmark::State& state) { Query(state, 0.0f, NavMesh::kAllAreas); }
BENCHMARK(BM_NearestOverTheCity)->Unit(benchmark::kMicrosecond);

void BM_NearestFromFarOutside(benchmark::State& state) { Query(state, 500.0f, NavMesh::kAllAreas); }
BENCHMARK(BM_NearestFromFarOutside)->Unit(benchmark::kMicrosecond);

// The worst case: an area the city has none of, so every polygon is looked at and refused.
void BM_NearestOfAnAreaTheCityLacks(benchmark::State& state) { Query(state, 0.0f, 1 << 4); }
BENCHMARK(BM_NearestOfAnAreaTheCityLacks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
