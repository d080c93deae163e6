#pragma once

#include "core/server/Env.h"

#include <string>

namespace game {

/// One game-server environment: its base URL (an address whose path is "/api", without a
/// trailing "/") and its keys. The keys are secrets: they go into request headers only and
/// are never logged.
struct ApiEnvironment {
    Env Environment = Env::DEVELOPMENT;
    std::string Url;
    /// Sent as "adminToken" by the item-upload screen only.
    std::string AdminKey;
    /// Sent as "token" with every request.
    std::string Key;

    ApiEnvironment() = default;
    ApiEnvironment(Env environment, std::string url, std::string key, std::string adminKey)
        : Environment(environment), Url(std::move(url)), AdminKey(std::move(adminKey)), Key(std::move(key)) {}

    template <class F>
    void Fields(F& f) {
        f("Environment", Environment);
        f("Url", Url);
        f("AdminKey", AdminKey);
        f("Key", Key);
    }
};

}  // namespace game
