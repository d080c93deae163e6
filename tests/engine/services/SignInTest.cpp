/*
 * Signs a player in through the local backend and checks where the account id comes from: a file
 * in the data directory, or an environment variable that takes its place. A shared helper plays
 * one launch, and the tests surround it with a temporary directory and a controlled variable. The
 * final test goes through the shared service instances with fake backends that do not answer by
 * themselves.
 */
#include "engine/platform/DataDirectory.h"
#include "engine/services/LocalServicesLayer.h"
#include "engine/services/LocalSignIn.h"
#include "engine/util/Guid.h"
#include "support/ScopedEnv.h"
#include "support/ServiceDoubles.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

// Plays one launch with a new object, so an id that repeats between calls must have been stored
// outside it. The status is read right after Authenticate, so the callback has to run before that
// call returns.
std::string SignInOnce() {
    LocalSignIn signIn;
    signIn.Activate();
    EXPECT_FALSE(signIn.IsAuthenticated());
    EXPECT_EQ(signIn.UserId(), "");
    std::optional<SignInStatus> status;
    signIn.Authenticate([&](SignInStatus s) { status = s; });
    EXPECT_EQ(status, SignInStatus::Success);
    EXPECT_TRUE(signIn.IsAuthenticated());
    return signIn.UserId();
}

TEST(SignInTest, TheLocalAccountIdIsMadeOnceAndKept) {
    testsupport::TempDataDirectory data;
    testsupport::ScopedEnv noAccount(LocalSignIn::kAccountIdVariable, std::nullopt);
    std::string first = SignInOnce();
    EXPECT_TRUE(Guid::IsValidText(first)) << first;
    EXPECT_EQ(SignInOnce(), first) << "the next launch signs in as the same account";
    std::ifstream file(data.Path() / LocalSignIn::kFileName);
    std::string stored;
    file >> stored;
    EXPECT_EQ(stored, first);
}

TEST(SignInTest, TheEnvironmentNamesTheAccount) {
    testsupport::TempDataDirectory data;
    testsupport::ScopedEnv account(LocalSignIn::kAccountIdVariable, "player-7");
    EXPECT_EQ(SignInOnce(), "player-7");
    // The given id is not stored, so a later launch without the variable would not pick it up.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / LocalSignIn::kFileName));
}

TEST(SignInTest, TheLocalServicesLayerInitialisesAtOnce) {
    LocalServicesLayer layer;
    EXPECT_EQ(layer.State(), ServicesState::Uninitialized);
    layer.Initialize();
    EXPECT_EQ(layer.State(), ServicesState::Initialized);
}

TEST(SignInTest, TestsCanPutAHangingBackendInPlace) {
    auto signIn = std::make_shared<testsupport::FakeSignIn>(testsupport::Outcome::Hang, "acc");
    auto layer = std::make_shared<testsupport::FakeServicesLayer>(testsupport::Outcome::Hang);
    {
        // The replacements last for this block; the checks after it find the local backends in
        // place again.
        testsupport::UseBackend<GameServicesSignIn> useSignIn(signIn);
        testsupport::UseBackend<ServicesLayer> useLayer(layer);
        std::optional<SignInStatus> status;
        GameServicesSignIn::Instance().Authenticate([&](SignInStatus s) { status = s; });
        ServicesLayer::Instance().Initialize();
        EXPECT_FALSE(status);
        EXPECT_EQ(ServicesLayer::Instance().State(), ServicesState::Initializing);
        signIn->FinishAuthentication(SignInStatus::Failed);
        EXPECT_EQ(status, SignInStatus::Failed);
        EXPECT_EQ(GameServicesSignIn::Instance().UserId(), "");
    }
    EXPECT_NE(dynamic_cast<LocalSignIn*>(&GameServicesSignIn::Instance()), nullptr);
    EXPECT_NE(dynamic_cast<LocalServicesLayer*>(&ServicesLayer::Instance()), nullptr);
}

}  // namespace
