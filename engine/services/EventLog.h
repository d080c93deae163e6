#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>

namespace engine {

/// What the local service backends reported, kept as events.jsonl in the data directory so a
/// run can be read afterwards: one JSON object a line,
///   {"time": <Unix ms>, "service": "analytics", "call": "logEvent", "name": ..., "params": {...}}
/// with the call's own fields after "call". Safe from any thread: each call appends one whole
/// line under a lock and flushes it.
class EventLog {
public:
    static constexpr const char* kFileName = "events.jsonl";

    static void Append(std::string_view service, std::string_view call,
                       const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    static std::filesystem::path FilePath();
};

}  // namespace engine
