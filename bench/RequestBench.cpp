// A request to a game server on this machine, in a paced run of the game's frame loop: how
// many frames pass between the frame that sends it and the frame whose input step delivers
// its completion, and the wall time that takes. Target: it completes in the next frame.
// Arg 1 is the frame loop's pacer; arg 0 is a pacer that sleeps blind between frames, as
// the loop once did, for comparison.
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/net/Http.h"
#include "engine/net/HttpModule.h"

#include "LocalServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A server on 127.0.0.1 that answers every GET at once.
class QuickServer : public bench::LocalServer {
public:
    QuickServer() {
        Routes().Get("/api/ping", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{}", "application/json");
        });
        Start();
    }
    std::string Url() const { return LocalServer::Url("/api/ping"); }
};

/// Sleeps to the next frame's start, the network left alone until then.
class BlindPacer {
public:
    void WaitForNextFrame(bool) {
        _next += std::chrono::microseconds(16667);
        if (_next > FramePacer::Clock::now()) {
            std::this_thread::sleep_until(_next);
        } else {
            _next = FramePacer::Clock::now();
        }
    }

private:
    FramePacer::Clock::time_point _next = FramePacer::Clock::now();
};

template <class Pacer>
void Measure(benchmark::State& state, Engine& engine, Pacer& pacer, const QuickServer& server) {
    int64_t frames = 0;
    double milliseconds = 0;
    int failures = 0;
    engine.Step(kFrame);
    for (auto _ : state) {
        // Sent late in a frame, as a routine or a callback would.
        auto sent = FramePacer::Clock::now();
        auto request = Http::Send(HttpRequest::Get(server.Url()));
        do {
            pacer.WaitForNextFrame(true);
            engine.Step(kFrame);
            ++frames;
        } while (!request->IsDone());
        milliseconds += std::chrono::duration<double, std::milli>(FramePacer::Clock::now() - sent).count();
        if (!request->Succeeded()) ++failures;
    }
    state.counters["ms_to_completion"] = milliseconds / static_cast<double>(state.iterations());
    state.counters["frames_after_send"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["failures"] = failures;
}

void BM_RequestCompletion(benchmark::State& state) {
    QuickServer server;
    Log::SetLevel(spdlog::level::warn);
    Engine engine;
    if (state.range(0) == 1) {
        FramePacer pacer(engine.GetModule<HttpModule>(), std::chrono::microseconds(16667));
        Measure(state, engine, pacer, server);
    } else {
        BlindPacer pacer;
        Measure(state, engine, pacer, server);
    }
}
BENCHMARK(BM_RequestCompletion)->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
