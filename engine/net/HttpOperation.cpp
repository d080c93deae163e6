/*
 * Holds the state of one request: the transport reports progress through SetReceived and ends it
 * once with Finish, which stores the result and hands the operation to the waiting callbacks.
 */
#include "engine/net/HttpOperation.h"

namespace engine {

HttpResult HttpResult::Failure(std::string error) {
    HttpResult result;
    result.error = std::move(error);
    return result;
}

HttpOperation::HttpOperation(HttpMethod method, std::string url) : _method(method), _url(std::move(url)) {}

float HttpOperation::Progress() const {
    if (_done) return 1.0f;
    // An unknown length arrives as 0 and shows no progress; 512 of 2048 bytes gives 0.25.
    if (_bytesExpected <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(_bytesReceived) / static_cast<double>(_bytesExpected));
}

void HttpOperation::OnComplete(Callback callback) {
    if (!callback) return;
    if (_done) {
        callback(*this);
        return;
    }
    _callbacks.push_back(std::move(callback));
}

void HttpOperation::SetReceived(int64_t received, int64_t expected) {
    _bytesReceived = received;
    _bytesExpected = expected;
}

void HttpOperation::Finish(HttpResult result, bool runCallbacks) {
    if (_done) return;
    _result = std::move(result);
    _bytesReceived = static_cast<int64_t>(_result.body.size());
    // Set before the callbacks run, so they see a finished operation, and a callback added from
    // inside one runs at once.
    _done = true;
    // Moved out first: a callback that holds this operation must not keep itself alive.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    if (!runCallbacks) return;
    for (auto& callback : callbacks) callback(*this);
}

}  // namespace engine
