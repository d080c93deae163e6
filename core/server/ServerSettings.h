#pragma once

#include "core/server/ServerConfig.h"
#include "engine/content/Asset.h"

namespace game {

/// The authored server settings (content/assets/settings/ServerSettings.json). Read through
/// ServerConfig::Current, which lays the environment's overrides over them.
class ServerSettings : public engine::Asset {
public:
    static constexpr const char* kKey = "settings/ServerSettings";

    const ServerConfig& Config() const { return _config; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        _config.Fields(f);
    }

private:
    ServerConfig _config;
};

}  // namespace game
