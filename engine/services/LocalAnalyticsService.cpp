/*
 * Writes analytics calls to the log and the event log, and answers dependency checks from a worker
 * thread. One thread handle serves every check under the mutex, so a new check or the destructor
 * first waits for the previous worker and its callback.
 */
#include "engine/services/LocalAnalyticsService.h"

#include "engine/Log.h"
#include "engine/services/EventLog.h"

namespace engine {

LocalAnalyticsService::~LocalAnalyticsService() {
    std::lock_guard lock(_workerMutex);
    if (_worker.joinable()) _worker.join();
}

void LocalAnalyticsService::Record(std::string_view call, nlohmann::ordered_json fields) {
    const std::string text = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The game logs every event it sends on a line of its own; events.jsonl keeps them all.
    if (call == "logEvent") {
        Log::Debug("Analytics (local): {} {}", call, text);
    } else {
        Log::Info("Analytics (local): {} {}", call, text);
    }
    EventLog::Append("analytics", call, fields);
}

void LocalAnalyticsService::StartDependencyCheck(CheckCallback done) {
    std::lock_guard lock(_workerMutex);
    // Assigning to a std::thread that is still joinable terminates the program, so the old one is
    // joined first.
    if (_worker.joinable()) _worker.join();
    _worker = std::thread([done = std::move(done)] {
        Log::Info("Analytics (local): dependencies {}", DependencyStatusName(DependencyStatus::Available));
        if (done) done(DependencyStatus::Available);
    });
}

}  // namespace engine
