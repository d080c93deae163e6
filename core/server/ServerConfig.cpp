/*
 * Layers the server settings: built-in defaults, then the authored asset, then environment
 * variables, each replacing what came before. Current() builds a new copy at each call, so
 * overrides never reach the asset itself.
 */
#include "core/server/ServerConfig.h"

#include "core/flags/FlagText.h"
#include "core/server/ServerSettings.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/platform/Environment.h"

namespace game {

namespace {

void Override(std::string& setting, const char* variable) {
    if (auto value = engine::Environment::Get(variable)) setting = *value;
}

double Positive(float value, float fallback, const char* name) {
    // NaN fails this test too and gets the fallback; a ConnectionTestTimeout of 0 is logged and
    // becomes 3 s.
    if (value > 0.0f) return value;
    engine::Log::Error("The server setting {} is {}; using {} s", name, value, fallback);
    return fallback;
}

}  // namespace

double ServerConfig::ConnectionTestSeconds() const {
    return Positive(ConnectionTestTimeout, kDefaultConnectionTestTimeout, "ConnectionTestTimeout");
}

double ServerConfig::ShortFetchSeconds() const {
    return Positive(ShortFetchTimeout, kDefaultShortFetchTimeout, "ShortFetchTimeout");
}

ServerConfig ServerConfig::Current() {
    ServerConfig config;
    engine::ContentStore& content = engine::ContentStore::Instance();
    if (content.HasAsset(ServerSettings::kKey)) {
        // A null asset leaves the defaults in place, and the overrides still apply.
        if (auto* settings = content.LoadAsset<ServerSettings>(ServerSettings::kKey)) config = settings->Config();
    }
    config.ApplyOverrides();
    return config;
}

void ServerConfig::ApplyOverrides() {
    if (auto env = engine::Environment::Get("PRANKELS_ENV")) {
        const std::string name = FlagText::Lower(*env);
        if (name == "development") {
            Environment = Env::DEVELOPMENT;
        } else if (name == "production") {
            Environment = Env::PRODUCTION;
        } else {
            engine::Log::Error("PRANKELS_ENV is '{}', which is neither DEVELOPMENT nor PRODUCTION; keeping {}", *env,
                               engine::EnumName(Environment));
        }
    }
    // Must come after the PRANKELS_ENV step: the URL and keys go only into the record chosen
    // there. With "Production" set, the Development record keeps its authored values.
    ApiEnvironment& api = Api(Environment);
    Override(api.Url, "PRANKELS_SERVER_URL");
    Override(api.Key, "PRANKELS_CLIENT_KEY");
    Override(api.AdminKey, "PRANKELS_ADMIN_KEY");
    Override(ConnectivityUrl, "PRANKELS_CONNECTIVITY_URL");
    Override(ContentUrl, "PRANKELS_CONTENT_URL");
}

}  // namespace game
