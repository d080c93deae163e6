#pragma once

#include "engine/net/HttpOperation.h"
#include "engine/routines/AsyncOperation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// How far a download has come, in bytes.
struct DownloadStatus {
    int64_t downloadedBytes = 0;
    int64_t totalBytes = 0;
    bool isDone = false;

    /// 0..1; 1 once done or when there is nothing to fetch.
    float Percent() const;
};

/// A content-server operation (catalogue check, download size, download) in flight. Routines
/// co_await it; it completes during a frame, as its requests do.
class RemoteOperation : public AsyncOperation {
public:
    bool IsDone() const override { return _done; }
    std::string Error() const override { return _error; }
    float Progress() const override { return GetDownloadStatus().Percent(); }
    DownloadStatus GetDownloadStatus() const;

    /// Blocks the calling (main) thread until done, moving the network on meanwhile; other
    /// requests' completions are delivered too.
    void Wait();

    /// Used by the content store.
    void SetTotal(int64_t totalBytes) { _totalBytes = totalBytes; }
    void AddDownloaded(int64_t bytes) { _downloadedBytes += bytes; }
    /// The request whose bytes count as downloaded while it runs.
    void SetCurrent(std::shared_ptr<HttpOperation> request) { _current = std::move(request); }
    void Fail(std::string error);

protected:
    void MarkDone();

private:
    bool _done = false;
    std::string _error;
    int64_t _totalBytes = 0;
    int64_t _downloadedBytes = 0;
    std::shared_ptr<HttpOperation> _current;
};

template <class T>
class RemoteContentOperation : public RemoteOperation {
public:
    const T& Result() const { return _result; }
    /// The platform's synchronous wait.
    const T& WaitForCompletion() {
        Wait();
        return _result;
    }

    /// Used by the content store.
    void Succeed(T result) {
        if (IsDone()) return;
        _result = std::move(result);
        MarkDone();
    }

private:
    T _result{};
};

using InitializeOperation = RemoteContentOperation<bool>;
/// Bytes still to fetch for a label.
using DownloadSizeOperation = RemoteContentOperation<int64_t>;
/// Names of the catalogues that have updates.
using CatalogUpdateOperation = RemoteContentOperation<std::vector<std::string>>;
/// Bytes fetched.
using DownloadOperation = RemoteContentOperation<int64_t>;

}  // namespace engine
