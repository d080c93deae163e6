#pragma once

#include "core/analytics/AnalyticsManager.h"
#include "core/startup/AssetLoadingManager.h"
#include "core/startup/Startup.h"
#include "core/server/ServerSettings.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "engine/util/Base64.h"
#include "engine/util/PercentEncoding.h"
#include "support/GameStateFixture.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/SetFields.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

/// The shipped game from its start-up scene on a fresh data directory, with every server (game
/// server, connectivity page, content server) on one local HTTP server, or, offline, on a port
/// that refuses. The start-up scene is loaded but not yet started, so a test can still adjust it.
class StartupFlowTest : public testsupport::GameStateTest {
protected:
    static constexpr const char* kAccount = "start-test";

    explicit StartupFlowTest(bool isOnline = true) : GameStateTest(PRANKELS_CONTENT_DIR), online(isOnline) {
        server.Get("/online", testsupport::LocalHttpServer::Reply(200, "ok", "text/plain"));
        EXPECT_TRUE(Engine().scenes().LoadSceneNow(Engine().content().SceneNameAt(0)));
        AllowSlowLocalReplies();
    }

    /// The shipped 3 s connection test runs on the wall clock; a sanitized build under load can
    /// answer slower than that from the local server. Tests of the time-outs set their own.
    void AllowSlowLocalReplies() {
        auto* settings = Engine().content().LoadAsset<ServerSettings>(ServerSettings::kKey);
        ASSERT_NE(settings, nullptr);
        testsupport::SetFields(*settings, {{"ConnectionTestTimeout", 60.0}, {"ShortFetchTimeout", 60.0}});
    }

    static std::string PlayerId() { return engine::Base64::Encode(kAccount); }
    static std::string PlayerPath() { return "/api/players/" + PlayerId(); }

    static AssetLoadingManager& Loading() { return *engine::FindObjectOfType<AssetLoadingManager>(); }
    static Startup& Flow() { return *engine::FindObjectOfType<Startup>(); }
    bool Shows(const std::string& path) const { return driver.IsActive("Canvas/" + path); }
    bool PlayShown() const { return Shows("PlayButton"); }
    bool InScene(const std::string& name) { return Engine().scenes().GetActiveScene()->name() == name; }
    static bool AnalyticsReady() { return AnalyticsManager::Instance && AnalyticsManager::Instance->IsReady(); }

    std::string Address(const std::string& path) const { return online ? server.Url(path) : nowhere.Url(path); }

    bool online;
    testsupport::LocalHttpServer server;
    testsupport::RefusingPort nowhere;
    testsupport::ScopedEnv account{"PRANKELS_ACCOUNT_ID", kAccount};
    testsupport::ScopedEnv serverUrl{"PRANKELS_SERVER_URL", Address("/api")};
    testsupport::ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", Address("/online")};
    /// Offline there is no content server either, as in the shipped settings.
    testsupport::ScopedEnv contentUrl{"PRANKELS_CONTENT_URL",
                                      online ? std::optional<std::string>(server.Url("/content")) : std::nullopt};
    engine::UiDriver driver;
};

}  // namespace game
