#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

/// A request as the server received it.
struct ReceivedRequest {
    std::string method;
    /// Without the query.
    std::string path;
    /// The raw request target, query included.
    std::string target;
    httplib::Headers headers;
    std::string body;

    bool HasHeader(const std::string& name) const { return headers.count(name) > 0; }
    /// The first value, or "" when the header is missing.
    std::string Header(const std::string& name) const;
};

/// A real HTTP server on 127.0.0.1 (a free port picked by the system) serving on its own
/// thread for one test. Routes are set by method and exact path at any time; everything is
/// recorded. Unrouted requests get 404. Nothing else is ever contacted.
class LocalHttpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LocalHttpServer();
    /// Releases hanging handlers, stops and joins.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return _port; }
    /// "http://127.0.0.1:<port>" followed by the path.
    std::string Url(std::string_view path = "") const;

    void Route(const std::string& method, const std::string& path, Handler handler);
    void Get(const std::string& path, Handler handler) { Route("GET", path, std::move(handler)); }
    void Post(const std::string& path, Handler handler) { Route("POST", path, std::move(handler)); }
    void Put(const std::string& path, Handler handler) { Route("PUT", path, std::move(handler)); }

    /// A handler answering with the status and body.
    static Handler Reply(int status, std::string body, std::string contentType = "application/json");
    /// A handler that answers only once the server stops: a server that never replies.
    Handler Hang();
    /// A handler that holds each request until Release() (or the server's stop), then answers
    /// as then does.
    Handler Held(Handler then);
    /// Lets every request held so far go on.
    void Release();
    /// Blocks the calling thread until count requests of the method to the path have
    /// arrived, for at most the limit; true when they did. For a test whose game runs in
    /// another process, so that no frames are stepped while it waits.
    bool WaitForRequests(const std::string& method, const std::string& path, size_t count,
                         std::chrono::seconds limit = std::chrono::seconds(60)) const;

    std::vector<ReceivedRequest> Requests() const;
    /// The requests to a path, in arrival order.
    std::vector<ReceivedRequest> RequestsTo(const std::string& path) const;

private:
    void Dispatch(const httplib::Request& request, httplib::Response& response);

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    mutable std::condition_variable _arrived;
    bool _stopping = false;
    uint64_t _releases = 0;
    std::map<std::pair<std::string, std::string>, Handler> _routes;
    std::vector<ReceivedRequest> _requests;
};

/// A port on 127.0.0.1 that refuses connections for as long as this lives (bound, never
/// listening, so nobody else can take it).
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url(std::string_view path = "") const;

private:
    int _socket = -1;
    int _port = 0;
};

}  // namespace testsupport
