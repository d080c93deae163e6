#pragma once

// An HTTP server on 127.0.0.1 for the benchmarks, serving on its own thread.

#include <httplib.h>

#include <string>
#include <thread>

namespace bench {

class LocalServer {
public:
    /// Routes are added before Start.
    httplib::Server& Routes() { return _server; }
    void Start() {
        // Headers and body leave at once, not after the client's delayed acknowledgement.
        _server.set_tcp_nodelay(true);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~LocalServer() {
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

}  // namespace bench
