#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace engine::detail {

/// The whole preferences store as it was when a save was asked for.
struct PreferencesSnapshot {
    uint64_t sequence = 0;
    std::filesystem::path file;
    nlohmann::ordered_json values;
};

/// The one thread that writes the preferences to disk. Snapshots are written in the order
/// of their sequence numbers; one waiting for the same file is replaced by a newer one, so
/// only writes merge (every save still made its snapshot), and an older snapshot never
/// lands over a newer one. Started on the first snapshot, stopped by Stop or at exit.
class PreferencesWriter {
public:
    static PreferencesWriter& Instance();
    ~PreferencesWriter();

    void Submit(PreferencesSnapshot snapshot);
    /// Returns once the snapshot with that sequence number (or a newer one) is written or
    /// has failed.
    void WaitFor(uint64_t sequence);
    /// Returns once everything submitted is written or has failed.
    void Flush();
    /// Flushes and joins the thread.
    void Stop();

private:
    void Run();
    static void Write(const PreferencesSnapshot& snapshot);

    std::mutex _mutex;
    std::condition_variable _work;
    std::condition_variable _progress;
    std::deque<PreferencesSnapshot> _queue;
    std::map<std::filesystem::path, uint64_t> _written;  // the newest sequence on disk, per file
    uint64_t _submitted = 0;
    uint64_t _finished = 0;
    bool _stopping = false;
    bool _running = false;
    std::thread _thread;
};

}  // namespace engine::detail
