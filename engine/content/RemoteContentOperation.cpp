/*
 * Tracks a remote operation's bytes and its end. Finished files and the request still running add
 * up to the status, and Wait pumps the network itself until the operation is done.
 */
#include "engine/content/RemoteContentOperation.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpModule.h"

#include <algorithm>

namespace engine {

float DownloadStatus::Percent() const {
    if (isDone || totalBytes <= 0) return isDone ? 1.0f : 0.0f;
    return static_cast<float>(static_cast<double>(downloadedBytes) / static_cast<double>(totalBytes));
}

DownloadStatus RemoteOperation::GetDownloadStatus() const {
    int64_t downloaded = _downloadedBytes;
    if (_current && !_current->IsDone()) downloaded += _current->BytesReceived();
    // Never above the total: 70 bytes counted plus 40 arriving, out of 100, reads as 100. The
    // inner max keeps the upper bound from falling below 0.
    return {std::clamp<int64_t>(downloaded, 0, std::max<int64_t>(_totalBytes, 0)), _totalBytes, _done};
}

void RemoteOperation::Wait() {
    while (!_done) {
        Engine* engine = Engine::TryCurrent();
        HttpModule* http = engine ? engine->GetModule<HttpModule>() : nullptr;
        // With no request in flight nothing can complete the operation, so it fails here rather
        // than loop forever.
        if (!http || http->InFlight() == 0) {
            Fail("stalled: the operation waits for nothing in flight");
            Log::Error("Content: a synchronous wait found nothing in flight");
            return;
        }
        http->Pump(std::chrono::milliseconds(50));
    }
}

void RemoteOperation::Fail(std::string error) {
    if (_done) return;
    _error = std::move(error);
    MarkDone();
}

void RemoteOperation::MarkDone() {
    _done = true;
    _current.reset();
}

}  // namespace engine
