/*
 * Runs the game server client alone and checks its account step: finding or obtaining a player id,
 * fetching the account, creating it when the server does not know it, and raising PlayerBound at
 * the end. Tests prepare the stored id, the server's replies and the sign-in double before the
 * launch, since the client acts on them as it starts. The results are then read from the requests
 * the server received, the log, Preferences and the frames in which PlayerBound came. Other
 * players of the event wait for it, so it has to come even when sign-in, the fetch or the network
 * fails.
 */
#include "core/server/GameServerDataController.h"
#include "core/server/ServerReply.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/util/Base64.h"
#include "support/GameStateFixture.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <optional>

using namespace engine;
using testsupport::LocalHttpServer;
using testsupport::Outcome;
using testsupport::ReceivedRequest;
using testsupport::ScopedEnv;

namespace game {
namespace {

// Its Base64 form holds "/", "+" and "=", which a URL path must carry encoded.
constexpr const char* kAccount = "pl\?\?>>ay";
constexpr const char* kPlayerId = "cGw/Pz4+YXk=";
constexpr const char* kPlayerPath = "/api/players/cGw/Pz4+YXk=";
// The same path as it travels in the request line: "/" becomes %2F, "+" becomes %2B and "="
// becomes %3D. Left bare, the "/" inside the id would split it into two path segments. Handlers
// and ReceivedRequest::path use the decoded form above, while target holds this one.
constexpr const char* kEncodedTarget = "/api/players/cGw%2FPz4%2BYXk%3D";
constexpr const char* kClientKey = "0123456789abcdef0123456789abc";
// The 40 coins show that a record was read from this reply and is not a default one.
const std::string kAccountJson = std::string(R"({"playerId":")") + kPlayerId + R"(","currency":{"coins":40}})";

// Leaves out the connectivity page, so that expected lists hold just the calls to the game server,
// in the order they arrived.
std::vector<std::string> Calls(const std::vector<ReceivedRequest>& requests) {
    std::vector<std::string> calls;
    for (const auto& r : requests) {
        if (r.path != "/online") calls.push_back(r.method + " " + r.path);
    }
    return calls;
}

/// The server client alone on a fresh data directory, against a local game server whose
/// connectivity page answers; sign-in through a double.
class ServerAccountTest : public testsupport::GameStateTest {
protected:
    ServerAccountTest() {
        server.Get("/online", LocalHttpServer::Reply(200, "ok", "text/plain"));
        // Subscribed before the client exists, so an early raise is not missed. Frame numbers are
        // kept instead of a bare count because one test has to show that two raises fell in the
        // same frame.
        _bound = GameServerDataController::PlayerBound.Subscribe([this] { boundFrames.push_back(Time::frameCount); });
    }

    // Stores the switch mark along with the id; an id without the mark is dropped at start, and
    // the client would sign in instead of fetching.
    static void StorePlayerId(const std::string& id) {
        Preferences::SetString(GameServerDataController::kSwitchedIdKey, "true");
        Preferences::SetString(GameServerDataController::kPlayerIdKey, id);
    }

    /// Creates and starts the client, then steps until PlayerBound has come and a few frames
    /// more (a second raise would come in the same frame).
    GameServerDataController& Launch() {
        auto* client = testsupport::MakeGameRoot({"GameServerDataController"})->GetComponentInChildren<GameServerDataController>();
        EXPECT_TRUE(StepUntil([this] { return !boundFrames.empty(); })) << "PlayerBound never came";
        Step(3);
        return *client;
    }

    LocalHttpServer server;
    ScopedEnv serverUrl{"PRANKELS_SERVER_URL", server.Url("/api")};
    ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", server.Url("/online")};
    ScopedEnv clientKey{"PRANKELS_CLIENT_KEY", kClientKey};
    // Declared before useSignIn, which is initialised with it. The tests also read its
    // authentications count to see whether a sign-in took place.
    std::shared_ptr<testsupport::FakeSignIn> signIn = std::make_shared<testsupport::FakeSignIn>(Outcome::Succeed, kAccount);
    testsupport::UseBackend<GameServicesSignIn> useSignIn{signIn};
    // Declared before _bound, so the subscription is destroyed first and its callback cannot write
    // into a vector that is already gone.
    std::vector<int64_t> boundFrames;
    Subscription _bound;
};

// A fetch reply with what must follow from it: the game server calls in order, whether an account
// was received, and the complete list of error lines.
struct FetchCase {
    std::string name;
    int fetchStatus;
    std::string fetchBody;
    std::vector<std::string> calls;
    bool accountReceived;
    std::vector<std::string> errors;
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class FetchTest : public ServerAccountTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(FetchTest, TheAccountStepEndsWithOnePlayerBound) {
    const FetchCase& c = GetParam();
    StorePlayerId(kPlayerId);
    server.Get(kPlayerPath, LocalHttpServer::Reply(c.fetchStatus, c.fetchBody));
    // Set for the failing cases too, so a creation that should not happen would succeed and show
    // up in the calls and in AccountReceived.
    server.Post("/api/players", LocalHttpServer::Reply(201, kAccountJson));
    LogCapture log;
    GameServerDataController& client = Launch();

    EXPECT_EQ(boundFrames.size(), 1u);
    EXPECT_EQ(Calls(server.Requests()), c.calls);
    EXPECT_EQ(client.AccountReceived(), c.accountReceived);
    EXPECT_EQ(client.PlayerData().playerId, c.accountReceived ? kPlayerId : "");
    // The whole list of error lines is compared, so an additional or repeated error fails the case
    // just as a missing one does.
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.level >= spdlog::level::err) errors.push_back(line.text);
    }
    EXPECT_EQ(errors, c.errors);
    // A stored id must be enough; signing in is for launches without one.
    EXPECT_EQ(signIn->authentications, 0);
    EXPECT_FALSE(log.Contains(kClientKey));
}

const std::string kGet = std::string("GET ") + kPlayerPath;

// Of the failing statuses here, 404 alone leads on to a creation; 500 and 401 stop after the GET,
// since they do not say that the player is unknown. The 404 is still logged as an error although
// the step ends well. In the last case both wrong fields are reported, the number 7 where a text
// belongs and the text "none" where a list belongs, followed by one line that fails the fetch.
INSTANTIATE_TEST_SUITE_P(
    Replies, FetchTest,
    ::testing::Values(
        FetchCase{"ExistingAccount", 200, kAccountJson, {kGet}, true, {}},
        FetchCase{"NewPlayerIsCreated",
                  404,
                  "",
                  {kGet, "POST /api/players"},
                  true,
                  {"GAME SERVER - Account Fetch ERROR: HTTP/1.1 404 Not Found"}},
        FetchCase{"ServerError", 500, "", {kGet}, false, {"GAME SERVER - Account Fetch ERROR: HTTP/1.1 500 Internal Server Error"}},
        FetchCase{"Unauthorised", 401, "", {kGet}, false, {"GAME SERVER - Account Fetch ERROR: HTTP/1.1 401 Unauthorized"}},
        FetchCase{"UnreadableReply", 200, "<html>maintenance</html>", {kGet}, false,
                  {"GAME SERVER - Account Fetch ERROR: the reply is not JSON"}},
        FetchCase{"ReplyOfTheWrongShape", 200, R"({"playerId":7,"gameFlags":"none"})", {kGet}, false,
                  {"the game server's reply: playerId: expected a text, found a whole number",
                   "the game server's reply: gameFlags: expected a list, found a text",
                   "GAME SERVER - Account Fetch ERROR: the reply holds fields of the wrong kind"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ServerAccountTest, AFirstLaunchSignsInStoresTheIdAndCreatesTheAccount) {
    // No reply is set for the account itself, so the fetch finds no player and the client goes on
    // to create one.
    server.Post("/api/players", LocalHttpServer::Reply(201, kAccountJson));
    GameServerDataController& client = Launch();

    EXPECT_EQ(Preferences::GetString("SwitchedId"), "true");
    EXPECT_EQ(Preferences::GetString("PlayerID"), kPlayerId);
    EXPECT_EQ(client.PlayerID(), kPlayerId);
    auto requests = server.Requests();
    ASSERT_EQ(Calls(requests), (std::vector<std::string>{kGet, "POST /api/players"}));
    EXPECT_EQ(requests[0].target, kEncodedTarget);
    EXPECT_EQ(requests[0].Header("token"), kClientKey);
    const ReceivedRequest create = server.RequestsTo("/api/players").at(0);
    // The id is encoded in the form body as well; there a bare "+" would be read as a space and
    // the server would store a different id.
    EXPECT_EQ(create.body, "playerId=cGw%2FPz4%2BYXk%3D");
    EXPECT_EQ(create.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(create.Header("token"), kClientKey);
    EXPECT_EQ(client.PlayerData().currency.coins, 40);
    EXPECT_EQ(boundFrames.size(), 1u);
}

TEST_F(ServerAccountTest, AnIdStoredBeforeTheSwitchIsDroppedOnceAndThePlayerSignsInAgain) {
    // Stored without the switch mark, which is how the client recognises an id from before the
    // switch.
    Preferences::SetString("PlayerID", "b2xkLWlk");
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("Deleting previous user ID"));
    EXPECT_EQ(signIn->authentications, 1);
    EXPECT_EQ(Preferences::GetString("PlayerID"), kPlayerId);
}

// How the sign-in double and the services layer double answer; the two are set separately because
// the client depends on both before it has an id.
struct SignInCase {
    std::string name;
    Outcome signIn;
    Outcome servicesLayer;
};

void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class SignInTest : public ServerAccountTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInTest, WithoutAnAccountNothingIsRequestedAndPlayerBoundStillComes) {
    auto services = std::make_shared<testsupport::FakeServicesLayer>(GetParam().servicesLayer);
    testsupport::UseBackend<ServicesLayer> useServices(services);
    signIn = std::make_shared<testsupport::FakeSignIn>(GetParam().signIn, kAccount);
    // The fixture has already installed a double that succeeds, so replacing the member alone
    // would leave that one in use.
    GameServicesSignIn::SetInstance(signIn);
    Launch();
    // A missing key also reads as an empty text, so HasKey is needed to show that the empty id was
    // really stored.
    EXPECT_TRUE(Preferences::HasKey("PlayerID"));
    EXPECT_EQ(Preferences::GetString("PlayerID"), "");
    EXPECT_EQ(Calls(server.Requests()), std::vector<std::string>{});
    EXPECT_EQ(boundFrames.size(), 1u);
}

// A double set to Hang gives no answer, so in those cases PlayerBound can come only because the
// client stops waiting by itself.
INSTANTIATE_TEST_SUITE_P(Steps, SignInTest,
                         ::testing::Values(SignInCase{"SignInFails", Outcome::Fail, Outcome::Succeed},
                                           SignInCase{"SignInNeverAnswers", Outcome::Hang, Outcome::Succeed},
                                           SignInCase{"ServicesLayerNeverReadyAndSignInFails", Outcome::Hang, Outcome::Hang},
                                           SignInCase{"ServicesLayerFails", Outcome::Fail, Outcome::Fail}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ServerAccountTest, OfflineTheFetchFailsAndPlayerBoundComesTwiceInOneFrame) {
    testsupport::RefusingPort nowhere;
    // Overrides the fixture's addresses for this test and has to stand before Launch. The port
    // refuses connections, so the connectivity page and the game server are both out of reach.
    ScopedEnv offlineServer("PRANKELS_SERVER_URL", nowhere.Url("/api"));
    ScopedEnv offlinePage("PRANKELS_CONNECTIVITY_URL", nowhere.Url("/"));
    StorePlayerId(kPlayerId);
    GameServerDataController& client = Launch();
    // Listeners of PlayerBound must bear being called twice in a row when offline. The other
    // launches that count the raises expect exactly one.
    ASSERT_EQ(boundFrames.size(), 2u);
    EXPECT_EQ(boundFrames[0], boundFrames[1]);
    EXPECT_EQ(client.PlayerData().playerId, "");
    EXPECT_FALSE(client.AccountReceived());
}

TEST_F(ServerAccountTest, AServerThatNeverAnswersTimesOutAndPlayerBoundComes) {
    // Shortened because the reply below never comes and the launch would otherwise last as long as
    // the normal timeout.
    Http::Settings().timeoutSeconds = 0.3;
    StorePlayerId(kPlayerId);
    server.Get(kPlayerPath, server.Hang());
    LogCapture log;
    GameServerDataController& client = Launch();
    EXPECT_EQ(boundFrames.size(), 1u);
    EXPECT_FALSE(client.AccountReceived());
    EXPECT_TRUE(log.Contains("GAME SERVER - Account Fetch ERROR: ", spdlog::level::err));
}

TEST_F(ServerAccountTest, A401LogsTheUrlButNeverTheKey) {
    StorePlayerId(kPlayerId);
    server.Get(kPlayerPath, LocalHttpServer::Reply(401, ""));
    LogCapture log;
    Launch();
    // The address is logged at info level, apart from the error line with the status, and in its
    // encoded form as it was requested. The key travels in the token header, so logging the
    // address does not carry it along.
    EXPECT_TRUE(log.Contains(std::string("GAME SERVER - Account Fetch ERROR: ") + server.Url(kEncodedTarget), spdlog::level::info));
    EXPECT_FALSE(log.Contains(kClientKey));
}

// Text put into the server address before the host and after the path, the two places where an
// address can hold credentials.
struct SecretUrlCase {
    std::string name;
    std::string userInfo;
    std::string suffix;
};

void PrintTo(const SecretUrlCase& c, std::ostream* os) { *os << c.name; }

class SecretUrlTest : public ServerAccountTest, public ::testing::WithParamInterface<SecretUrlCase> {};

TEST_P(SecretUrlTest, TheServerUrlIsLoggedAsSchemeHostAndPathOnly) {
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    ScopedEnv withSecrets("PRANKELS_SERVER_URL", "http://" + GetParam().userInfo + host + "/api" + GetParam().suffix);
    StorePlayerId(kPlayerId);
    // A refused fetch makes the client log the request's address too, so the search below covers
    // that line as well as the one naming the environment.
    server.Get(kPlayerPath, LocalHttpServer::Reply(401, ""));
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("GAME SERVER - DEVELOPMENT environment at http://" + host + "/api"));
    for (const auto& text : log.Texts()) EXPECT_EQ(text.find("secret"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Urls, SecretUrlTest,
                         ::testing::Values(SecretUrlCase{"UserInfo", "player:secret@", ""},
                                           SecretUrlCase{"QueryAndFragment", "", "?sig=secret#secret"}),
                         [](const auto& info) { return info.param.name; });

/// An account of many flags, as the server mirrors a large save.
std::string LargeAccount(int flags) {
    nlohmann::json account = {{"playerId", kPlayerId}, {"gameFlags", nlohmann::json::array()}};
    // Numbers run from 0, so an account of 20,000 flags ends with "Flag19999".
    for (int i = 0; i < flags; ++i) {
        account["gameFlags"].push_back({{"_id", "f" + std::to_string(i)}, {"name", "Flag" + std::to_string(i)}, {"value", "1"}});
    }
    return account.dump();
}

TEST_F(ServerAccountTest, AnAccountReplyOverTheSizeLimitFailsTheFetchClearly) {
    Http::Settings().maxReplyBytes = 4096;
    StorePlayerId(kPlayerId);
    // Each flag takes at least 39 characters of JSON, so 200 of them come to more than 7,800
    // bytes, well over the limit of 4096.
    server.Get(kPlayerPath, LocalHttpServer::Reply(200, LargeAccount(200)));
    LogCapture log;
    GameServerDataController& client = Launch();
    EXPECT_EQ(boundFrames.size(), 1u);
    EXPECT_FALSE(client.AccountReceived());
    // A reply that is too large must not leave part of its flags in the record.
    EXPECT_EQ(client.PlayerData().gameFlags.size(), 0u);
    EXPECT_TRUE(log.Contains("GAME SERVER - Account Fetch ERROR: the reply is larger than the limit of 4096 bytes",
                             spdlog::level::err));
}

TEST_F(ServerAccountTest, ALargeAccountReplyIsTakenWhole) {
    const std::string reply = LargeAccount(20'000);
    // Guards the test's purpose: a reply at or under this size would not take the path through the
    // worker, and the test would pass without having tried it.
    ASSERT_GT(reply.size(), ServerReply::kReadAtOnceBytes) << "read off the main thread";
    StorePlayerId(kPlayerId);
    server.Get(kPlayerPath, LocalHttpServer::Reply(200, reply));
    GameServerDataController& client = Launch();
    EXPECT_EQ(boundFrames.size(), 1u);
    EXPECT_TRUE(client.AccountReceived());
    ASSERT_EQ(client.PlayerData().gameFlags.size(), 20'000u);
    // The size and the last name together show that the list arrived complete and in order.
    EXPECT_EQ(client.PlayerData().gameFlags[19'999]->name, "Flag19999");
}

TEST_F(ServerAccountTest, QuittingWhileALargeAccountIsReadLeavesTheReadingNothingFreedToWriteInto) {
    // Run under AddressSanitizer: the worker still fills the record after the routine is gone.
    const std::string reply = LargeAccount(50'000);
    ASSERT_GT(reply.size(), ServerReply::kReadAtOnceBytes) << "read off the main thread";
    StorePlayerId(kPlayerId);
    server.Get(kPlayerPath, LocalHttpServer::Reply(200, reply));
    LogCapture log;
    // Launch is not used here because it waits for PlayerBound, and by then the reading would be
    // finished.
    testsupport::MakeGameRoot({"GameServerDataController"});
    // The success line is logged before the body has been read, which gives the moment to quit
    // while the worker is busy.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("GAME SERVER - Account Fetch Success"); }));
    Engine().Quit();
    // PlayerBound comes after the reading, so an empty list proves that the quit fell in the
    // middle of it. If this fails, the account was too small to keep the worker busy long enough.
    EXPECT_TRUE(boundFrames.empty()) << "the read was over before the quit";
}

TEST_F(ServerAccountTest, TheProductionEnvironmentTakesTheOverridesAndSetEnvSwitchesLaterRequests) {
    ScopedEnv production("PRANKELS_ENV", "PRODUCTION");
    StorePlayerId(kPlayerId);
    server.Get(kPlayerPath, LocalHttpServer::Reply(200, kAccountJson));
    GameServerDataController& client = Launch();
    EXPECT_EQ(client.CurrentEnvironment(), Env::PRODUCTION);
    // The address and key from the environment variables go to whichever environment is current,
    // here production, and the development settings stay as they were.
    EXPECT_EQ(client.Api().Url, server.Url("/api"));
    EXPECT_EQ(client.Api().Key, kClientKey);
    EXPECT_EQ(server.Requests().back().Header("token"), kClientKey);
    EXPECT_EQ(client.Development().Url, "");  // no settings asset in this content

    // The switch applies to requests built after it. The development address is empty here, so
    // "items" becomes just "/items", without any part of the production address.
    client.SetEnv(Env::DEVELOPMENT);
    HttpRequest request = client.CreateGetRequest("items");
    EXPECT_EQ(request.url, "/items");
    EXPECT_EQ(request.headers, (HttpHeaders{{"token", ""}}));
}

}  // namespace
}  // namespace game
