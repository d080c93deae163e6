#pragma once

#include "engine/net/HttpOperation.h"
#include "engine/net/HttpRequest.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Limits of the HTTP client: time in seconds, reply size in bytes. Each engine has its own
/// (tests change them freely); a value that is not above 0 falls back to the default, with an
/// error logged.
struct HttpSettings {
    static constexpr double kDefaultTimeout = 30.0;
    static constexpr double kDefaultQuitGrace = 3.0;
    /// Well above the largest save the game writes, which the account reply mirrors.
    static constexpr int64_t kDefaultMaxReplyBytes = int64_t{64} * 1024 * 1024;

    /// Every request that sets none of its own.
    double timeoutSeconds = kDefaultTimeout;
    /// How long quitting waits for requests in flight.
    double quitGraceSeconds = kDefaultQuitGrace;
    /// A reply body larger than this fails its request, and no more of it is read.
    int64_t maxReplyBytes = kDefaultMaxReplyBytes;

    /// The time-out of a request: its own when above 0, else the setting.
    double RequestTimeout(double requested) const;
    double QuitGrace() const;
    int64_t MaxReplyBytes() const;
};

/// The game's HTTP client, on the current engine's HTTP module. TLS is verified, redirects are
/// not followed, every request has a time-out and a reply size limit. Logs show the method and
/// the URL's path, never the query string or a header value. Nothing here waits: a frame never
/// blocks on the network.
class Http {
public:
    /// Starts the request; it completes during a later frame.
    static std::shared_ptr<HttpOperation> Send(HttpRequest request);

    /// The current engine's settings (the defaults when no engine runs).
    static HttpSettings& Settings();

    /// What of a URL may be logged: scheme, host (with its port) and path; never the user
    /// info, the query or the fragment. "(bad URL)" when it cannot be read.
    static std::string UrlForLog(const std::string& url);
};

}  // namespace engine
