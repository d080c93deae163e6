#pragma once

#include "core/server/ApiEnvironment.h"
#include "core/server/Env.h"

#include <string>

namespace game {

/// Where the game's servers are: the two game-server environments and which one is in use,
/// the page the connectivity test reads and the content server. Authored in the
/// ServerSettings asset; the environment overrides it:
///   PRANKELS_ENV               "DEVELOPMENT" or "PRODUCTION"
///   PRANKELS_SERVER_URL        the chosen environment's base URL
///   PRANKELS_CLIENT_KEY        the chosen environment's client key
///   PRANKELS_ADMIN_KEY         the chosen environment's admin key
///   PRANKELS_CONNECTIVITY_URL  the connectivity test's page
///   PRANKELS_CONTENT_URL       the content server's root URL
struct ServerConfig {
    Env Environment = Env::DEVELOPMENT;
    ApiEnvironment Development{Env::DEVELOPMENT, "", "", ""};
    ApiEnvironment Production{Env::PRODUCTION, "", "", ""};
    /// A public page over plain HTTP.
    std::string ConnectivityUrl;
    /// Empty: no content server, nothing to download.
    std::string ContentUrl;
    /// Seconds a connection test may take before it counts as offline.
    float ConnectionTestTimeout = kDefaultConnectionTestTimeout;
    /// Seconds the account fetch may take when the start-up found the device offline (it is
    /// still sent: the test page may be down while the game server is not).
    float ShortFetchTimeout = kDefaultShortFetchTimeout;

    static constexpr float kDefaultConnectionTestTimeout = 3.0f;
    static constexpr float kDefaultShortFetchTimeout = 5.0f;

    /// The authored settings (the built-in defaults when the content has none) with the
    /// environment's overrides.
    static ServerConfig Current();

    /// The record of an environment.
    ApiEnvironment& Api(Env env) { return env == Env::PRODUCTION ? Production : Development; }

    /// Applies the environment variables above.
    void ApplyOverrides();

    template <class F>
    void Fields(F& f) {
        f("Environment", Environment);
        f("Development", Development);
        f("Production", Production);
        f("ConnectivityUrl", ConnectivityUrl);
        f("ContentUrl", ContentUrl);
        f("ConnectionTestTimeout", ConnectionTestTimeout);
        f("ShortFetchTimeout", ShortFetchTimeout);
    }

    /// The time-outs, with a logged error and the default for one that is not above 0.
    double ConnectionTestSeconds() const;
    double ShortFetchSeconds() const;
};

}  // namespace game
