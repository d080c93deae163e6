#pragma once

#include "engine/services/AnalyticsService.h"

#include <mutex>
#include <thread>

namespace engine {

/// Logs every call and appends it to the event log; its dependencies are always there, and
/// the check says so from a worker thread of its own.
class LocalAnalyticsService : public AnalyticsService {
public:
    ~LocalAnalyticsService() override;

protected:
    void Record(std::string_view call, nlohmann::ordered_json fields) override;
    void StartDependencyCheck(CheckCallback done) override;

private:
    std::mutex _workerMutex;
    std::thread _worker;
};

}  // namespace engine
