/*
 * Checks the user id, the calls made to the engagement service and the logging of push messages. A
 * recording backend stands in for the service, so tests compare the calls it received and can send
 * deliveries the other way. The id is taken from Preferences when one is stored there, and
 * otherwise made from the device identifier.
 */
#include "core/engagement/EngagementManager.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceIdentifier.h"
#include "engine/platform/Preferences.h"
#include "support/GameStateFixture.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

class EngagementManagerTest : public testsupport::GameStateTest {
protected:
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& call : engagement->Calls()) calls.push_back(call.call + " " + call.fields.dump());
        return calls;
    }

    // Declared before useEngagement, which is initialised from it; members are built in the order
    // they are declared.
    std::shared_ptr<testsupport::RecordingEngagement> engagement = std::make_shared<testsupport::RecordingEngagement>();
    testsupport::UseBackend<EngagementService> useEngagement{engagement};
};

// The MD5 digest of abc starts 90 01 50 98, 3c d2, 4f b0. Reversing each group gives 98500190,
// d23c and b04f, and the other eight bytes keep their order.
TEST(EngagementUserId, IsTheGuidTextOfTheDigestWithTheFirstThreeGroupsByteReversed) {
    EXPECT_EQ(EngagementManager::MakeUserId("abc"), "98500190-d23c-b04f-d696-3f7d28e17f72");
}

TEST_F(EngagementManagerTest, TheUserIdIsMadeOnceFromTheDeviceAndSurvivesADataReset) {
    const std::string expected = EngagementManager::MakeUserId(DeviceIdentifier::UniqueIdentifier());
    LogCapture log;
    EXPECT_EQ(EngagementManager::UserId(), expected);
    EXPECT_TRUE(log.Contains("New User ID: " + expected));
    EXPECT_EQ(EngagementManager::UserId(), expected);
    EXPECT_TRUE(log.Contains("Return User ID: " + expected));

    Preferences::DeleteAll();
    // The reset removed the stored id, but the same device gives the same one again.
    EXPECT_EQ(EngagementManager::UserId(), expected);
    // A stored text is returned as it is, with no check of its form.
    Preferences::SetString("UserId", "not-a-guid");
    EXPECT_EQ(EngagementManager::UserId(), "not-a-guid");
}

TEST_F(EngagementManagerTest, StartingNamesTheUserAndTheSignUpOptsTheAddressIn) {
    Preferences::SetString("UserId", "98500190-d23c-b04f-d696-3f7d28e17f72");
    auto* manager = testsupport::MakeGameRoot({"EngagementManager"})->GetComponentInChildren<EngagementManager>();
    // The step lets the manager start and name the user, which puts changeUser ahead of the email
    // calls.
    Step();
    manager->SubscribeToEmailList("kid@example.org");
    EXPECT_EQ(Calls(), (std::vector<std::string>{R"(changeUser {"user":"98500190-d23c-b04f-d696-3f7d28e17f72"})",
                                                 R"(setEmail {"email":"kid@example.org"})",
                                                 R"(setEmailSubscription {"state":"optedIn"})"}));
}

TEST_F(EngagementManagerTest, PushDeliveriesAreOnlyLogged) {
    testsupport::MakeGameRoot({"EngagementManager"})->GetComponentInChildren<EngagementManager>();
    Step();
    LogCapture log;
    engagement->ReceivePush(R"({"title":"Hi","body":"Come back"})");
    // Text that is not JSON has no title or body to pick out, so it is logged whole.
    engagement->OpenPush("plain");
    engagement->ReportAuthenticationFailure("bad token");
    EXPECT_TRUE(log.Contains(R"(PushNotificationReceivedCallback message: {"title":"Hi","body":"Come back"})"));
    EXPECT_TRUE(log.Contains("Push Notification received: title: Hi, body: Come back"));
    EXPECT_TRUE(log.Contains("PushNotificationOpenedCallback message: plain"));
    EXPECT_TRUE(log.Contains("Push Notification opened: plain"));
    EXPECT_TRUE(log.Contains("bad token"));
}

}  // namespace
}  // namespace game
