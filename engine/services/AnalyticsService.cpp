/*
 * Turns each analytics call into a name and a JSON object and hands both to the backend's Record.
 * The dependency check additionally starts backend work that reports through a callback. The
 * current backend sits in one process-wide slot, given a factory for the local implementation.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/internal/ServiceSlot.h"

namespace engine {

namespace {

detail::ServiceSlot<AnalyticsService>& Slot() {
    static detail::ServiceSlot<AnalyticsService> slot(
        [] { return std::shared_ptr<AnalyticsService>(std::make_shared<LocalAnalyticsService>()); });
    return slot;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

void AnalyticsService::CheckDependencies(CheckCallback done) {
    // Recorded before the check starts, so this entry precedes whatever the callback records from
    // the worker thread.
    Record("checkDependencies", nlohmann::ordered_json::object());
    StartDependencyCheck(std::move(done));
}

void AnalyticsService::SetVerboseLogging(bool verbose) { Record("setVerboseLogging", {{"enabled", verbose}}); }

void AnalyticsService::SetCollectionEnabled(bool enabled) { Record("setCollectionEnabled", {{"enabled", enabled}}); }

void AnalyticsService::LogEvent(std::string_view name, const Parameters& parameters) {
    // Starting from an object makes an empty list come out as {} rather than null. A repeated key
    // keeps its first position and takes the last value: a=1, b=2, a=3 gives a=3, b=2.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    nlohmann::ordered_json fields;
    fields["name"] = name;
    fields["params"] = std::move(params);
    Record("logEvent", std::move(fields));
}

AnalyticsService& AnalyticsService::Instance() { return Slot().Get(); }

void AnalyticsService::SetInstance(std::shared_ptr<AnalyticsService> backend) { Slot().Set(std::move(backend)); }

}  // namespace engine
