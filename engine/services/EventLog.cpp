/*
 * Turns one service call into a line of JSON and appends it to the log file. The text is built
 * before the lock is taken, so only opening, writing and flushing wait on other threads. A failed
 * write is reported in the log and not retried.
 */
#include "engine/services/EventLog.h"

#include "engine/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/util/Clock.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Static initialisation runs on the main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

std::mutex& WriteMutex() {
    static std::mutex mutex;
    return mutex;
}

int64_t NowMilliseconds() {
    // The clock's fake is main-thread state; other threads read the system clock.
    if (std::this_thread::get_id() == kMainThread) return Clock::UnixMilliseconds();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::filesystem::path EventLog::FilePath() { return DataDirectory::Path() / kFileName; }

void EventLog::Append(std::string_view service, std::string_view call, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line;
    line["time"] = NowMilliseconds();
    line["service"] = service;
    line["call"] = call;
    if (fields.is_object()) {
        // A field called "time", "service" or "call" overwrites the value set above but keeps its
        // place in the line.
        for (const auto& [key, value] : fields.items()) line[key] = value;
    }
    // The replace handler swaps invalid UTF-8 for a substitute character where dump would
    // otherwise throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::lock_guard lock(WriteMutex());
    std::filesystem::path file = FilePath();
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) Log::Error("Event log: cannot append to {}", file.string());
}

}  // namespace engine
