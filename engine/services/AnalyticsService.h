#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

std::string_view DependencyStatusName(DependencyStatus status);

/// The analytics event service: one backend per process (LocalAnalyticsService unless a test
/// puts another in place).
///
/// Threads: the dependency check completes on a worker thread and calls back there; the other
/// calls may come from that worker as well as from the main thread, so backends are
/// thread-safe.
class AnalyticsService {
public:
    /// Parameter names and values, sent in order.
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    using CheckCallback = std::function<void(DependencyStatus)>;

    /// The service's own events and parameter.
    static constexpr const char* kAppOpenEvent = "app_open";
    static constexpr const char* kScreenViewEvent = "screen_view";
    static constexpr const char* kScreenNameParameter = "screen_name";

    virtual ~AnalyticsService() = default;

    /// Checks what the service needs; done runs once, on a worker thread.
    void CheckDependencies(CheckCallback done);
    void SetVerboseLogging(bool verbose);
    void SetCollectionEnabled(bool enabled);
    void LogEvent(std::string_view name, const Parameters& parameters);

    static AnalyticsService& Instance();
    /// Null puts the local backend back.
    static void SetInstance(std::shared_ptr<AnalyticsService> backend);

protected:
    /// Every call, as its name ("logEvent") and fields ({"name": ..., "params": {...}}).
    virtual void Record(std::string_view call, nlohmann::ordered_json fields) = 0;
    /// Runs the check and calls done on a worker thread.
    virtual void StartDependencyCheck(CheckCallback done) = 0;
};

}  // namespace engine
