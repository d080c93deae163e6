#include "core/startup/Startup.h"

#include "core/server/ServerConfig.h"
#include "engine/Log.h"
#include "engine/net/Http.h"

namespace game {

bool Startup::IsInternetAvailable() {
    const std::string url = ServerConfig::Current().ConnectivityUrl;
    if (url.empty()) {
        engine::Log::Warn("No connectivity page is set; counting the device as offline");
        return false;
    }
    return engine::Http::BlockingGet(url).success;
}

}  // namespace game
