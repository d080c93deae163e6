#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/routines/AsyncOperation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// How a request ended.
struct HttpResult {
    /// No transport error and a status below 400 (a redirect is not followed, and counts).
    bool success = false;
    /// 0 when no reply came.
    int statusCode = 0;
    /// Empty on success; the status line ("HTTP/1.1 404 Not Found") for an HTTP error; the
    /// transport's message otherwise.
    std::string error;
    /// The reply's body, whatever the status.
    std::string body;
    /// The request ran out of time.
    bool timedOut = false;

    static HttpResult Failure(std::string error);
};

/// A request in flight. Routines co_await it; completion callbacks run on the main thread
/// during a frame (the HTTP module's input step), never from inside Send. The module keeps
/// the operation alive until it completes, so a request may be sent and forgotten.
class HttpOperation : public AsyncOperation {
public:
    using Callback = std::function<void(const HttpOperation&)>;

    HttpOperation(HttpMethod method, std::string url);

    bool IsDone() const override { return _done; }
    bool Succeeded() const override { return _done && _result.success; }
    std::string Error() const override { return _result.error; }
    /// Received bytes over the announced length while it runs; 1 once done.
    float Progress() const override;

    const HttpResult& Result() const { return _result; }
    HttpMethod Method() const { return _method; }
    const std::string& Url() const { return _url; }
    int64_t BytesReceived() const { return _bytesReceived; }

    /// Runs once, when the request completes; at once when it already has. Capture Refs, not
    /// raw pointers: at quit the objects are gone before the last completions arrive.
    void OnComplete(Callback callback);

    /// Used by the transport.
    void SetReceived(int64_t received, int64_t expected);
    /// Used by the transport: stores the result and runs the callbacks (drops them unrun when
    /// runCallbacks is false).
    void Finish(HttpResult result, bool runCallbacks = true);

private:
    HttpMethod _method;
    std::string _url;
    HttpResult _result;
    bool _done = false;
    int64_t _bytesReceived = 0;
    int64_t _bytesExpected = 0;
    std::vector<Callback> _callbacks;
};

}  // namespace engine
