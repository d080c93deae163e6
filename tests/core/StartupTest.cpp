/*
 * Runs the start-up scene against local HTTP servers and checks what the player sees, what is
 * logged and which requests went out. Each test first arranges server replies, time-outs and
 * cached content, because the scene starts with the first Step and the connection test goes out
 * then. It then steps frames until a button, panel or manager appears, and checks the outcome. The
 * cases cover content that is up to date, missing, failing or corrupt, servers that refuse or
 * hang, and a device that is offline.
 */
#include "core/game/GameManager.h"
#include "core/startup/AssetLoadingManager.h"
#include "core/startup/Startup.h"
#include "core/server/ServerSettings.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/ContentCache.h"
#include "engine/content/ContentStore.h"
#include "engine/net/Http.h"
#include "engine/net/HttpModule.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "StartupFlowFixture.h"
#include "support/ContentServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>

using namespace engine;
using testsupport::LocalHttpServer;
using testsupport::RemoteBundle;

namespace game {
namespace {

// Built from the content root, the bundle name and the file path in Poster(). A handler set on it
// must match that path exactly to replace the one ServeContent installs.
constexpr const char* kPosterPath = "/content/art/remote/Poster.json";

/// One remote asset of three million bytes, so the progress reads in whole megabytes.
RemoteBundle Poster() {
    std::string document = R"({"type": "ZoneActivityInfo", "labels": ["remote"], "DisplayName": ")";
    // The opening text is 67 characters and the closing quote and brace are 2, so 2,999,931 x's
    // bring the document to exactly 3,000,000 bytes, shown as 3.0MB.
    document += std::string(3'000'000 - document.size() - 2, 'x') + "\"}";
    return RemoteBundle{"art", {"remote"}, {{"remote/Poster.json", document}}};
}

class StartupTest : public StartupFlowTest {
protected:
    // Replaces the 60 s limits set by the fixture; both values are in seconds. Call it before the
    // first Step, which sends the first connection test. A failed assertion here leaves only this
    // helper, not the calling test.
    void SetServerTimeouts(double connectionTest, double shortFetch) {
        auto* settings = Engine().content().LoadAsset<ServerSettings>(ServerSettings::kKey);
        ASSERT_NE(settings, nullptr);
        testsupport::SetFields(*settings, {{"ConnectionTestTimeout", connectionTest}, {"ShortFetchTimeout", shortFetch}});
    }
    // Serves as the sign that the flow got past the content stage: false while a download is
    // pending or has failed, true afterwards.
    static bool ManagersExist() { return static_cast<bool>(GameManager::Instance); }
    std::string Text(const std::string& path) const { return driver.Text("Canvas/" + path); }
    bool ErrorShown() const { return Shows("ErrorPanel"); }
    // Counts only requests to the fixture's server, so a download from the earlier launch's server
    // is not included.
    size_t PosterFetches() const { return server.RequestsTo("/content/art/remote/Poster.json").size(); }
    /// The poster in the device's cache, as an earlier launch downloaded it from a content server
    /// of its own; this launch's content server is then the test's again.
    void CachePosterFromAnEarlierLaunch() {
        // Lives only inside this helper, so the content URL has to point back at the fixture's
        // server before the helper returns.
        LocalHttpServer earlier;
        testsupport::ServeContent(earlier, {Poster()});
        ContentStore& content = Engine().content();
        content.SetContentServerUrl(earlier.Url("/content"));
        auto download = content.DownloadDependenciesAsync("remote");
        // Waits without stepping frames, so the start-up scene stays unstarted.
        download->WaitForCompletion();
        ASSERT_TRUE(download->Succeeded()) << download->Error();
        content.SetContentServerUrl(server.Url("/content"));
    }
};

TEST_F(StartupTest, WithNothingToDownloadButAnUpdatedCatalogueTheContentLoadsAtOnceAndPlayShowsOnceBound) {
    // An empty list still serves a catalogue: the check finds 'remote' updated, yet there are no
    // bytes to fetch and no button is needed.
    testsupport::ServeContent(server, {});
    LogCapture log;
    Step();  // the start-up scene starts
    ASSERT_TRUE(StepUntil([&] { return PlayShown(); }));
    for (const char* line : {"------- HAS INTERNET CONNECTION --------", "------- CHECKING FOR UPDATES -------",
                             "Nothing to download", "------- MADE IT PAST CHECK FOR UPDATES -------"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    EXPECT_FALSE(log.Contains("Need to download"));
    EXPECT_EQ(Loading().CatalogsToUpdate(), std::vector<std::string>{"remote"});  // only logged
    EXPECT_FALSE(Shows("LoadingWheel"));
    EXPECT_FALSE(Shows("DownloadButton"));
    EXPECT_TRUE(ManagersExist());
}

TEST_F(StartupTest, SomethingToDownloadWaitsForTheButtonThenShowsProgressAndCompletes) {
    testsupport::ServeContent(server, {Poster()});
    LogCapture log;
    Step();  // the start-up scene starts
    ASSERT_TRUE(StepUntil([&] { return Shows("DownloadButton"); }));
    EXPECT_FALSE(Shows("LoadingWheel"));
    EXPECT_EQ(Text("DownloadButton/Size"), "3.0MB");
    EXPECT_TRUE(log.Contains("Need to download " + std::to_string(testsupport::SizeOf(Poster()))));
    // Thirty frames without a press show that the download does not start by itself.
    Step(30);
    EXPECT_FALSE(ManagersExist());
    EXPECT_EQ(PosterFetches(), 0u);

    ASSERT_TRUE(driver.Press("Canvas/DownloadButton"));
    Flow().LoadAssets();  // a second start while the download runs is ignored
    EXPECT_FALSE(Shows("DownloadButton"));
    EXPECT_TRUE(Shows("DownloadProgress"));
    // Gathered inside the wait below, since the progress text changes from frame to frame and is
    // hidden again later. How many bytes each frame reports depends on speed, so only the total at
    // the end of the text is checked.
    std::set<std::string> sizes;
    ASSERT_TRUE(StepUntil([&] {
        if (Shows("DownloadProgress/Size")) sizes.insert(Text("DownloadProgress/Size"));
        return Text("DownloadProgress/Status") == "Download complete!";
    }));
    EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [](const std::string& s) { return s.ends_with(" / 3.0MB)"); }))
        << "no progress was shown";
    const double completed = Time::time;
    EXPECT_FALSE(ManagersExist());
    ASSERT_TRUE(StepUntil([] { return ManagersExist(); }));
    // The managers appear 0.3 s after the completion message. Both moments are sampled once per
    // frame, hence the tolerance of one and a half frames.
    EXPECT_NEAR(Time::time - completed, 0.3, 1.5 * testsupport::EngineTest::kFrame);
    EXPECT_FALSE(Shows("DownloadProgress"));
    EXPECT_TRUE(Engine().content().HasAsset("remote/Poster"));
    // A single fetch also proves that the second LoadAssets call started no download of its own.
    EXPECT_EQ(PosterFetches(), 1u);
    EXPECT_TRUE(StepUntil([&] { return PlayShown(); }));
}

TEST_F(StartupTest, AFailedDownloadShowsTheErrorPanelAndRetryDownloadsAgain) {
    testsupport::ServeContent(server, {Poster()});
    // Set after ServeContent so that it takes over this path alone. The catalogue still answers,
    // so the button is offered and the failure comes only from the bundle's file.
    server.Get(kPosterPath, LocalHttpServer::Reply(500, ""));
    LogCapture log;
    Step();  // the start-up scene starts
    ASSERT_TRUE(StepUntil([&] { return Shows("DownloadButton"); }));
    ASSERT_TRUE(driver.Press("Canvas/DownloadButton"));
    ASSERT_TRUE(StepUntil([&] { return ErrorShown(); }));
    EXPECT_TRUE(log.Contains("The content download of 'remote' failed: ", spdlog::level::err));
    // A second's worth of frames passes without a retry; only the button starts one.
    Step(60);
    EXPECT_FALSE(ManagersExist());

    // Puts the good file back in place of the 500 reply, so the retry can succeed.
    testsupport::ServeContent(server, {Poster()});
    ASSERT_TRUE(driver.PressText("Retry"));
    EXPECT_FALSE(ErrorShown());
    ASSERT_TRUE(StepUntil([&] { return PlayShown(); }));
    EXPECT_TRUE(Engine().content().HasAsset("remote/Poster"));
}

TEST_F(StartupTest, ACorruptBundleIsRejectedAndNothingOfItIsKept) {
    RemoteBundle poster = Poster();
    testsupport::ServeContent(server, {poster});
    std::string tampered = poster.files[0].second;
    // The last two characters are the closing quote and brace, so size - 3 is the last x. The
    // document stays valid JSON of the same length, and only the digest can give it away.
    tampered[tampered.size() - 3] = 'y';  // the same size, another digest
    server.Get(kPosterPath, LocalHttpServer::Reply(200, tampered));
    Step();
    ASSERT_TRUE(StepUntil([&] { return Shows("DownloadButton"); }));
    ASSERT_TRUE(driver.Press("Canvas/DownloadButton"));
    ASSERT_TRUE(StepUntil([&] { return ErrorShown(); }));
    EXPECT_FALSE(Engine().content().HasAsset("remote/Poster"));
    EXPECT_FALSE(std::filesystem::exists(ContentCache(Engine().content().CacheDirectory()).BundleFolder("art")));
    EXPECT_FALSE(ManagersExist());
}

TEST_F(StartupTest, WhenTheThirdConnectionTestFailsTheDownloadStartsAtOnceAndTheButtonStays) {
    testsupport::ServeContent(server, {Poster()});
    // The handler runs on the server's thread while the test reads the count, hence the atomic.
    // The server is a fixture member and outlives the test body, so the handler shares ownership
    // of the counter.
    auto tests = std::make_shared<std::atomic<int>>(0);
    server.Get("/online", [tests](const httplib::Request&, httplib::Response& response) {
        // The increment comes first: requests one and two get 200, and the third and later ones
        // get 503.
        response.status = ++*tests <= 2 ? 200 : 503;
    });
    LogCapture log;
    Step();  // the start-up scene starts
    // The third test is waited for after the check's last log line.
    ASSERT_TRUE(StepUntil([&] { return Loading().Downloading(); }));
    EXPECT_TRUE(log.Contains("------- MADE IT PAST CHECK FOR UPDATES -------"));
    EXPECT_EQ(tests->load(), 3);
    EXPECT_TRUE(Loading().Downloading());
    EXPECT_TRUE(Shows("DownloadButton"));
    EXPECT_FALSE(Shows("LoadingWheel"));
}

TEST_F(StartupTest, AContentServerThatNeverAnswersEndsTheCheckAndTheDownloadInTime) {
    // The device misses a bundle its last catalogue lists, so the download has to ask.
    CachePosterFromAnEarlierLaunch();
    // Removes the files but leaves the catalogue from the earlier launch, which still lists the
    // bundle.
    std::filesystem::remove_all(ContentCache(Engine().content().CacheDirectory()).BundleFolder("art"));
    server.Get("/content/catalog.json", server.Hang());
    Http::Settings().timeoutSeconds = 0.3;
    testsupport::SetFields(Loading(), {{"_checkTimeout", 2.0}});
    LogCapture log;
    Step();  // the start-up scene starts
    ASSERT_TRUE(StepUntil([&] { return ErrorShown(); }, kNetworkFrameCap, Pace::Always));
    EXPECT_TRUE(log.Contains("The update check did not finish within 2 s", spdlog::level::err));
    EXPECT_FALSE(Shows("DownloadButton"));
}

// The two flags are independent, and the suite below runs their four combinations.
struct UnreachableCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    // True points the content URL at a port that refuses; false leaves the catalogue request
    // hanging.
    bool refuses;
    // Also the expected answer to whether the poster is available at the end.
    bool cachedBefore;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// otherwise failures print the parameter as raw bytes.
void PrintTo(const UnreachableCase& c, std::ostream* os) { *os << c.name; }

class UnreachableContentServerTest : public StartupTest, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableContentServerTest, LeavesTheContentOnTheDeviceToLoadAndPlayComes) {
    const UnreachableCase& c = GetParam();
    // Must come before the URL is changed below, because the helper ends by setting it back to the
    // fixture's server.
    if (c.cachedBefore) CachePosterFromAnEarlierLaunch();
    testsupport::RefusingPort refusing;
    if (c.refuses) {
        Engine().content().SetContentServerUrl(refusing.Url("/content"));
    } else {
        server.Get("/content/catalog.json", server.Hang());
    }
    Http::Settings().timeoutSeconds = 600;  // only the check's own time limit ends the wait
    testsupport::SetFields(Loading(), {{"_checkTimeout", 2.0}});
    LogCapture log;
    Step();  // the start-up scene starts
    // Game time runs on while the server is silent: ten seconds are plenty past the check's two.
    ASSERT_TRUE(StepUntil([&] { return PlayShown() || ErrorShown(); }, 600, Pace::Always));
    EXPECT_TRUE(PlayShown());
    EXPECT_FALSE(ErrorShown());
    EXPECT_TRUE(log.Contains("The content server was not reached; 'remote' loads from the device"));
    // On a fresh device the poster is simply absent and Play still appears; with the bundle cached
    // it loads without the server.
    EXPECT_EQ(Engine().content().HasAsset("remote/Poster"), c.cachedBefore);
}

INSTANTIATE_TEST_SUITE_P(Servers, UnreachableContentServerTest,
                         ::testing::Values(UnreachableCase{"RefusesOnAFreshDevice", true, false},
                                           UnreachableCase{"RefusesWithTheBundleCached", true, true},
                                           UnreachableCase{"NeverAnswersOnAFreshDevice", false, false},
                                           UnreachableCase{"NeverAnswersWithTheBundleCached", false, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(StartupTest, ARefusingContentServerStillOffersRetryForABundleTheDeviceMisses) {
    CachePosterFromAnEarlierLaunch();
    std::filesystem::remove_all(ContentCache(Engine().content().CacheDirectory()).BundleFolder("art"));
    testsupport::RefusingPort refusing;
    Engine().content().SetContentServerUrl(refusing.Url("/content"));
    Step();
    // Waiting for either outcome lets a wrong one fail at the checks below instead of running out
    // the frame cap.
    ASSERT_TRUE(StepUntil([&] { return PlayShown() || ErrorShown(); }, 600, Pace::Always));
    EXPECT_TRUE(ErrorShown());
    EXPECT_FALSE(ManagersExist());
}

TEST_F(StartupTest, ConnectionTestsThatAreNeverAnsweredHoldUpNoFrameAndPlayStillComes) {
    testsupport::ServeContent(server, {});
    server.Get("/online", server.Hang());
    // Lets the account fetch succeed, which keeps a third connection test from being sent.
    server.Get(PlayerPath(), LocalHttpServer::Reply(200, R"({"playerId":")" + PlayerId() + R"("})"));
    SetServerTimeouts(1.0, 5.0);
    auto* http = Engine().GetModule<HttpModule>();
    LogCapture log;
    Step();  // the start-up scene starts and sends the first test
    ASSERT_EQ(http->InFlight(), 1u);
    // The frame loop runs on while the page hangs, and so do focus and pause.
    Step(60);
    EXPECT_EQ(http->InFlight(), 1u);
    EXPECT_FALSE(log.Contains("------- NO INTERNET CONNECTION --------"));
    // Focus loss is a moment when game data may be saved; the last check of this test confirms
    // that nothing was written this early.
    Engine().SetFocus(false);
    Engine().SetPaused(true);
    Engine().SetPaused(false);
    Engine().SetFocus(true);
    int64_t framesWaitingForTheNetwork = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Counts frames that ran with a request open. A blocking wait would pass within a single
        // frame and leave this count low.
        if (http->InFlight() > 0) ++framesWaitingForTheNetwork;
        return PlayShown();
    }));
    EXPECT_GT(framesWaitingForTheNetwork, 120) << "a connection test held up the frame loop";
    EXPECT_EQ(server.RequestsTo("/online").size(), 2u) << "one test, then the second, nothing more";
    EXPECT_TRUE(log.Contains("------- NO INTERNET CONNECTION --------"));
    EXPECT_FALSE(log.Contains("------- CHECKING FOR UPDATES -------"));
    EXPECT_TRUE(log.Contains("GAME SERVER - Account Fetch Success")) << "the fetch is sent whatever the test said";
    EXPECT_FALSE(Preferences::HasKey(GamePersistence::kGameDataKey)) << "nothing was bound to save at focus loss";
}

TEST_F(StartupTest, FoundOfflineTheAccountFetchStillGoesOutWithTheShortTimeOut) {
    testsupport::ServeContent(server, {});
    server.Get("/online", server.Hang());
    server.Get(PlayerPath(), server.Hang());
    // The connection test gives up after 0.2 s and the account fetch after 0.3 s, far below the
    // general 60 s set next, so the logged time tells which limit applied.
    SetServerTimeouts(0.2, 0.3);
    Http::Settings().timeoutSeconds = 60;
    LogCapture log;
    Step();
    ASSERT_TRUE(StepUntil([&] { return PlayShown(); }));
    EXPECT_EQ(server.RequestsTo(PlayerPath()).size(), 1u);
    std::string fetchError;
    for (const auto& line : log.Lines()) {
        if (line.text.starts_with("GAME SERVER - Account Fetch ERROR: ")) fetchError = line.text;
    }
    // curl names the time it gave up after: the short time-out, not the 60 s of every other request.
    const size_t after = fetchError.find("timed out after ");
    // Has to stop the test here: npos + 16 would wrap round to 15 and the number would be read
    // from the wrong place.
    ASSERT_NE(after, std::string::npos) << fetchError;
    // The phrase searched for is 16 characters long, so the substring starts at the number, and
    // stoi stops at the first non-digit. The time is in milliseconds: "timed out after 301
    // milliseconds" gives 301, while the general limit would give about 60000.
    EXPECT_LT(std::stoi(fetchError.substr(after + 16)), 5000) << fetchError;
    EXPECT_EQ(server.RequestsTo("/online").size(), 3u) << "the failed fetch tests the connection once more";
}

// Passing false makes the fixture aim the game server and connectivity addresses at a refusing
// port and leave the content server unset.
class StartupOfflineTest : public StartupFlowTest {
protected:
    StartupOfflineTest() : StartupFlowTest(false) {}
};

TEST_F(StartupOfflineTest, OfflineTheCheckIsSkippedAndTheShippedContentStarts) {
    LogCapture log;
    Step();  // the start-up scene starts
    ASSERT_TRUE(StepUntil([&] { return PlayShown(); }));
    EXPECT_TRUE(log.Contains("------- NO INTERNET CONNECTION --------"));
    EXPECT_FALSE(log.Contains("------- CHECKING FOR UPDATES -------"));
    EXPECT_FALSE(Shows("DownloadButton"));
}

}  // namespace
}  // namespace game
