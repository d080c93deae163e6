/*
 * Answers HTTP requests on a loopback port with handlers the test supplies, from a thread of its
 * own, and logs each dispatched request before answering it. The routes, the log, the stop flag
 * and the release count share one mutex. One condition variable wakes handlers that are holding a
 * reply, the other wakes a test waiting for requests to arrive. Handlers are called without the
 * lock, so a blocked one does not keep other requests from being logged or routes from being
 * changed.
 */
#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace testsupport {

std::string ReceivedRequest::Header(const std::string& name) const {
    // httplib compares header names without regard to case, so "content-type" finds
    // "Content-Type".
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

LocalHttpServer::LocalHttpServer() {
    auto dispatch = [this](const httplib::Request& request, httplib::Response& response) { Dispatch(request, response); };
    // The catch-all pattern leaves the choice of route to Dispatch, which is why routes can be set
    // while the server runs.
    _server.Get(".*", dispatch);
    _server.Post(".*", dispatch);
    _server.Put(".*", dispatch);
    _server.Delete(".*", dispatch);
    // One request a connection: a client's idle keep-alive would hold up stop for seconds.
    _server.set_keep_alive_max_count(1);
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("the test HTTP server could not bind 127.0.0.1");
    // The socket already listens, so requests queue up until the loop below accepts them.
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // stop() is a no-op until the loop runs, so a short test could never end it otherwise.
    while (!_server.is_running()) std::this_thread::yield();
}

LocalHttpServer::~LocalHttpServer() {
    {
        // Set under the lock, or a handler could test the flag, miss the notification and then
        // sleep on.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // Must come before the join: the server's loop waits for its running handlers, and one still
    // holding a reply would delay it by up to 30 seconds.
    _released.notify_all();
    _server.stop();
    if (_thread.joinable()) _thread.join();
}

std::string LocalHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

void LocalHttpServer::Route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(_mutex);
    // A second handler for the same method and path replaces the first. A request already
    // dispatched finishes with the old one.
    _routes[{method, path}] = std::move(handler);
}

LocalHttpServer::Handler LocalHttpServer::Reply(int status, std::string body, std::string contentType) {
    return [status, body = std::move(body), contentType = std::move(contentType)](const httplib::Request&, httplib::Response& response) {
        // The body is copied into each response, so one handler can answer any number of requests.
        response.status = status;
        response.set_content(body, contentType.c_str());
    };
}

LocalHttpServer::Handler LocalHttpServer::Hang() {
    return [this](const httplib::Request&, httplib::Response& response) {
        // Waiting gives the mutex up, so other requests are still dispatched meanwhile.
        std::unique_lock lock(_mutex);
        // Bounded all the same, so a forgotten stop cannot wedge the suite.
        _released.wait_for(lock, std::chrono::seconds(30), [this] { return _stopping; });
        response.status = 503;
    };
}

LocalHttpServer::Handler LocalHttpServer::Held(Handler then) {
    return [this, then = std::move(then)](const httplib::Request& request, httplib::Response& response) {
        {
            std::unique_lock lock(_mutex);
            // A count rather than a flag, so a release frees only the requests already waiting.
            // One that enters at 2 goes on when the count reaches 3; one that enters after that
            // waits for 4.
            const uint64_t heldAt = _releases;
            _released.wait_for(lock, std::chrono::seconds(30), [&] { return _stopping || _releases > heldAt; });
        }
        // Called after the lock is gone, since then may take the same mutex itself, as a Hang
        // handler does. It also runs when the 30 seconds pass without a release.
        then(request, response);
    };
}

void LocalHttpServer::Release() {
    {
        std::lock_guard lock(_mutex);
        ++_releases;
    }
    _released.notify_all();
}

bool LocalHttpServer::WaitForRequests(const std::string& method, const std::string& path, size_t count,
                                      std::chrono::seconds limit) const {
    std::unique_lock lock(_mutex);
    // The whole log is counted, so requests that came before this call count too, and the wait
    // returns at once if there are enough.
    return _arrived.wait_for(lock, limit, [&] {
        return static_cast<size_t>(std::count_if(_requests.begin(), _requests.end(), [&](const ReceivedRequest& r) {
                   return r.method == method && r.path == path;
               })) >= count;
    });
}

void LocalHttpServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        // Logged before the handler runs, so a test can see a request that is still being held.
        _requests.push_back({request.method, request.path, request.target, request.headers, request.body});
        auto it = _routes.find({request.method, request.path});
        // Copied, so Route may replace the entry while this handler is running.
        if (it != _routes.end()) handler = it->second;
    }
    _arrived.notify_all();
    if (handler) {
        handler(request, response);
    } else {
        response.status = 404;
        response.set_content("no route", "text/plain");
    }
}

std::vector<ReceivedRequest> LocalHttpServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

std::vector<ReceivedRequest> LocalHttpServer::RequestsTo(const std::string& path) const {
    std::vector<ReceivedRequest> matching;
    for (auto& request : Requests()) {
        // Requests() returned a copy, so moving out of it leaves the log whole.
        if (request.path == path) matching.push_back(std::move(request));
    }
    return matching;
}

RefusingPort::RefusingPort() {
    _socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system for any free one; getsockname below then tells which it
    // gave.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no port could be reserved on 127.0.0.1");
    }
    // The port comes in network byte order: unconverted, 8080 (0x1F90) would read as 36895
    // (0x901F) on a little-endian machine.
    _port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
    if (_socket >= 0) ::close(_socket);
}

std::string RefusingPort::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

}  // namespace testsupport
