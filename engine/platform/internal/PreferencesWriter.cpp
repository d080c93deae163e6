/*
 * Writes preference snapshots to disk on one background thread. Submit queues a snapshot and
 * starts the thread if none is running; Run takes snapshots from the front and writes each through
 * a temporary file, a sync and a rename, with the mutex released meanwhile. Callers wait on
 * _progress until _finished reaches their number, and Stop lets the queue drain before joining.
 * The queue, counters and flags are shared under _mutex.
 */
#include "engine/platform/internal/PreferencesWriter.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

namespace engine::detail {

namespace {

std::string ErrnoText() { return std::error_code(errno, std::system_category()).message(); }

// write may take only part of the text: if 4 of 10 bytes go through, the next call starts at
// offset 4 with 6 left. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The temporary file is complete on disk before it replaces the old one, so a crash leaves
// either the old store or the new one, never half of either.
bool WriteTemporary(const std::filesystem::path& file, const std::filesystem::path& temporary,
                    const std::string& text) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Could not save the preferences to '{}': cannot create '{}': {}", file.string(),
                   temporary.string(), ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) {
        Log::Error("Could not save the preferences to '{}': writing '{}' failed: {}", file.string(),
                   temporary.string(), ErrnoText());
    }
    // The descriptor is closed on failure too, but a close error is logged only if nothing failed
    // before it.
    if (::close(fd) != 0 && ok) {
        Log::Error("Could not save the preferences to '{}': closing '{}' failed: {}", file.string(),
                   temporary.string(), ErrnoText());
        ok = false;
    }
    return ok;
}

// Makes the rename itself durable; a failure here loses nothing that is not already on disk.
void SyncDirectory(const std::filesystem::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

PreferencesWriter& PreferencesWriter::Instance() {
    static PreferencesWriter writer;
    return writer;
}

PreferencesWriter::~PreferencesWriter() { Stop(); }

void PreferencesWriter::Submit(PreferencesSnapshot snapshot) {
    std::lock_guard lock(_mutex);
    _submitted = std::max(_submitted, snapshot.sequence);
    // Only the last entry is compared, so a snapshot for another file in between keeps its place
    // in the order.
    if (!_queue.empty() && _queue.back().file == snapshot.file) {
        _queue.back() = std::move(snapshot);  // the older one would be overwritten at once
    } else {
        _queue.push_back(std::move(snapshot));
    }
    if (!_running) {
        // Run clears _running and ends within one hold of the mutex, so this join cannot wait for
        // the lock held here. It is needed because assigning over a joinable std::thread
        // terminates the program.
        if (_thread.joinable()) _thread.join();  // ended, not yet joined
        _stopping = false;
        _running = true;
        _thread = std::thread([this] { Run(); });
    }
    _work.notify_one();
}

void PreferencesWriter::WaitFor(uint64_t sequence) {
    std::unique_lock lock(_mutex);
    // A merged snapshot counts as finished through its successor: if 6 replaced 5 in the queue,
    // _finished goes to 6 and releases a caller waiting for 5.
    _progress.wait(lock, [&] { return _finished >= sequence || !_running; });
}

void PreferencesWriter::Flush() {
    std::unique_lock lock(_mutex);
    // The target is fixed on entry, so snapshots submitted during the wait do not prolong it.
    const uint64_t target = _submitted;
    _progress.wait(lock, [&] { return _finished >= target || !_running; });
}

void PreferencesWriter::Stop() {
    std::thread thread;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _work.notify_one();
        // The thread is moved out so the join can happen without the mutex, which Run needs to
        // drain the queue. A second Stop finds nothing to join.
        thread = std::move(_thread);
    }
    if (thread.joinable()) thread.join();  // the thread drains the queue before it ends
}

void PreferencesWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _work.wait(lock, [&] { return !_queue.empty() || _stopping; });
        // An empty queue after the wait means _stopping is set, so waiting snapshots are written
        // before the thread ends.
        if (_queue.empty()) {
            _running = false;
            _progress.notify_all();
            return;
        }
        PreferencesSnapshot snapshot = std::move(_queue.front());
        _queue.pop_front();
        // This reference stays valid while the mutex is released, as std::map does not move its
        // elements.
        uint64_t& onDisk = _written[snapshot.file];
        if (snapshot.sequence > onDisk) {
            lock.unlock();
            Write(snapshot);
            lock.lock();
            onDisk = std::max(onDisk, snapshot.sequence);
        }
        // Failed and skipped snapshots count as finished too, so their waiters are released.
        _finished = std::max(_finished, snapshot.sequence);
        _progress.notify_all();
    }
}

void PreferencesWriter::Write(const PreferencesSnapshot& snapshot) {
    // Replace rather than throw on bytes that are not UTF-8: a save must never abort the game.
    const std::string text =
        snapshot.values.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const std::filesystem::path& file = snapshot.file;
    // The temporary file sits beside the target, because rename replaces a file atomically only
    // within one file system.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    if (!WriteTemporary(file, temporary, text)) {
        ::unlink(temporary.c_str());
        return;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        Log::Error("Could not save the preferences to '{}': renaming '{}' over it failed: {}", file.string(),
                   temporary.string(), ErrnoText());
        ::unlink(temporary.c_str());
        return;
    }
    SyncDirectory(file.parent_path());
}

}  // namespace engine::detail
