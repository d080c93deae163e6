// Taking a large account reply (the server mirrors the whole save): what the frame pays.
// Target: starting the read of a 20 MB reply costs the main thread under 1 ms; the worker
// does the reading, which takes far longer than a frame when done at once.

#include "core/server/PlayerData.h"
#include "core/server/ServerReply.h"
#include "engine/Log.h"
#include "engine/net/HttpOperation.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

std::shared_ptr<engine::HttpOperation> LargeReply(size_t bytes) {
    nlohmann::json account = {{"playerId", "cGxheWVy"}, {"gameFlags", nlohmann::json::array()}};
    size_t size = 0;
    for (int i = 0; size < bytes; ++i) {
        nlohmann::json flag = {{"_id", "65a1f0c2e4b0" + std::to_string(i)}, {"name", "Flag " + std::to_string(i)}, {"value", "37"}};
        size += flag.dump().size() + 1;
        account["gameFlags"].push_back(std::move(flag));
    }
    auto reply = std::make_shared<engine::HttpOperation>(engine::HttpMethod::Get, "http://127.0.0.1/api/players/p");
    engine::HttpResult result;
    result.success = true;
    result.statusCode = 200;
    result.body = account.dump();
    reply->Finish(std::move(result), false);
    return reply;
}

void BM_ReadAccountAtOnce(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::err);
    auto reply = LargeReply(static_cast<size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        game::PlayerData account;
        std::string problem;
        benchmark::DoNotOptimize(game::ServerReply::Read(reply->Result().body, account, false, problem));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply->Result().body.size()));
}
BENCHMARK(BM_ReadAccountAtOnce)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_StartReadingAccountLater(benchmark::State& state) {
    engine::Log::SetLevel(spdlog::level::err);
    auto reply = LargeReply(static_cast<size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        auto reading = game::ServerReply::ReadLater<game::PlayerData>(reply, false);
        state.PauseTiming();
        while (!reading->task->IsDone()) {
        }
        reading.reset();  // freeing the records is no part of the read
        state.ResumeTiming();
    }
}
// A few rounds: each waits untimed for the worker, which takes as long as a read at once.
BENCHMARK(BM_StartReadingAccountLater)->Arg(20)->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
