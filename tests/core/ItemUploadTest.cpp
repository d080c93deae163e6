/*
 * Registers catalogue items with a local server through the upload screen and checks the request,
 * the id stored on the item and the log. The fixture creates settings, items and dropdowns before
 * the screen, then takes one step so that the screen can fill its list. Upload picks an item by
 * its list text, presses the button and waits for the answer. The chosen environment decides the
 * address, the keys and which of the item's two ids is filled, and the game's own client follows
 * that choice.
 */
#include "core/server/GameDataUploadController.h"
#include "core/server/GameServerDataController.h"
#include "core/server/ServerSettings.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpModule.h"
#include "engine/ui/Dropdown.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/ItemSlotType.h"
#include "support/GameStateFixture.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

using namespace engine;
using testsupport::LocalHttpServer;
using testsupport::SetFields;

namespace game {
namespace {

/// The upload screen with an environment choice and two catalogue items, against a local
/// server that answers both environments; the game's server client runs without an account.
class ItemUploadTest : public testsupport::GameStateTest {
protected:
    ItemUploadTest() {
        auto* settings = Engine().content().CreateAsset<ServerSettings>(ServerSettings::kKey);
        // The addresses and keys differ between the environments, so a request sent to the wrong
        // one, or with the wrong key, is noticed.
        SetFields(*settings, {{"Development", {{"Url", server.Url("/dev")}, {"Key", "dev-key"}, {"AdminKey", "dev-admin"}}},
                              {"Production", {{"Url", server.Url("/prod")}, {"Key", "prod-key"}, {"AdminKey", "prod-admin"}}}});
        server.Post("/dev/items", LocalHttpServer::Reply(200, R"({"_id":"d1","name":"Top Hat","type":"Hats","activeInStore":true})"));
        server.Post("/prod/items", LocalHttpServer::Reply(200, R"({"_id":"p1"})"));
        auto* hats = Engine().content().CreateAsset<ItemSlotType>("Hats");
        // The label is what puts an asset in the screen's list; it matches the CatalogueLabels set
        // below.
        hat = Engine().content().CreateAsset<CustomizationItem>("Hat", {"catalogue"});
        SetFields(*hat, {{"DisplayName", "Top Hat"}, {"ID", "hat"}, {"SlotType", hats->Key()}});
        cape = Engine().content().CreateAsset<CustomizationItem>("Cape", {"catalogue"});
        // Has no SlotType, so its upload carries an empty type, and its Hidden currency makes it
        // inactive in the store.
        SetFields(*cape, {{"DisplayName", "Cape"}, {"ID", "cape"}, {"CurrencyType", "Hidden"}});

        client = testsupport::MakeGameRoot({"GameServerDataController"})->GetComponentInChildren<GameServerDataController>();
        environments = GameObject::Create("Environment")->AddComponent<Dropdown>();
        // The second is in capitals and still selects production; the third names no known
        // environment.
        environments->AddOptions({"Development", "PRODUCTION", "staging"});
        GameObject* itemsObject = GameObject::Create("Items");
        items = itemsObject->AddComponent<Dropdown>();
        SetFields(*itemsObject->AddComponent<DataSelector>(), {{"Dropdown", "Items:Dropdown"}});
        screen = GameObject::Create("Upload")->AddComponent<GameDataUploadController>();
        SetFields(*screen, {{"EnvironmentDropdown", "Environment:Dropdown"},
                            {"CustomizationOptions", "Items:DataSelector"},
                            {"CatalogueLabels", {"catalogue"}}});
        Step();
    }

    /// Chooses the item, presses upload and steps until its request (if one went) is answered.
    void Upload(const std::string& name) {
        // Matches the list text, which is the asset's name ("Hat") and not its DisplayName ("Top
        // Hat"). A name that is not in the list leaves the earlier choice in place.
        for (size_t i = 0; i < items->options().size(); ++i) {
            if (items->options()[i].text == name) items->SetValue(static_cast<int>(i));
        }
        screen->UploadItem();
        auto* http = Engine().GetModule<HttpModule>();
        // Already true when no request was sent, so this also returns for uploads that are
        // skipped. The two steps after it give the answer time to be handled.
        ASSERT_TRUE(StepUntil([&] { return http->InFlight() == 0; }));
        Step(2);
    }

    // The settings' own addresses are the ones under test.
    testsupport::ScopedEnv serverUrl{"PRANKELS_SERVER_URL", std::nullopt};
    // Members are built before the constructor's body runs, so the addresses are ready for the
    // settings there.
    LocalHttpServer server;
    std::shared_ptr<testsupport::FakeSignIn> signIn = std::make_shared<testsupport::FakeSignIn>(testsupport::Outcome::Fail);
    // Has to stay below signIn: members are initialised in the order they are declared, and this
    // one is handed that object.
    testsupport::UseBackend<GameServicesSignIn> useSignIn{signIn};
    CustomizationItem* hat = nullptr;
    CustomizationItem* cape = nullptr;
    GameServerDataController* client = nullptr;
    Dropdown* environments = nullptr;
    Dropdown* items = nullptr;
    GameDataUploadController* screen = nullptr;
};

TEST_F(ItemUploadTest, TheItemListOffersAllThenEveryCatalogueEntry) {
    std::vector<std::string> texts;
    for (const auto& option : items->options()) texts.push_back(option.text);
    // The entries after ALL come by name, since Hat was created before Cape.
    EXPECT_EQ(texts, (std::vector<std::string>{"ALL", "Cape", "Hat"}));
}

TEST_F(ItemUploadTest, TheEnvironmentChoiceSwitchesTheScreenAndTheGamesClient) {
    screen->UpdateEnvironment(1);
    EXPECT_EQ(screen->CurrentEnvironment(), Env::PRODUCTION);
    EXPECT_EQ(screen->Current().Url, server.Url("/prod"));
    EXPECT_EQ(client->CurrentEnvironment(), Env::PRODUCTION);

    // Sets the client apart from the screen first, so that the next call has something to bring
    // back into line.
    client->SetEnv(Env::DEVELOPMENT);
    screen->UpdateEnvironment(2);  // "staging" chooses nothing, yet the client follows the screen
    EXPECT_EQ(screen->CurrentEnvironment(), Env::PRODUCTION);
    EXPECT_EQ(client->CurrentEnvironment(), Env::PRODUCTION);
}

TEST_F(ItemUploadTest, AnItemIsRegisteredOncePerEnvironmentAndKeepsEachId) {
    LogCapture log;
    Upload("Hat");
    // The first upload stored an id for this environment, so this one sends nothing.
    Upload("Hat");
    auto dev = server.RequestsTo("/dev/items");
    ASSERT_EQ(dev.size(), 1u);
    // The body is form-encoded: the space becomes %20, and the flag is written as "True" with a
    // capital.
    EXPECT_EQ(dev[0].body, "name=Top%20Hat&type=Hats&activeInStore=True");
    EXPECT_EQ(dev[0].Header("token"), "dev-key");
    EXPECT_EQ(dev[0].Header("adminToken"), "dev-admin");
    EXPECT_EQ(hat->DevID(), "d1");
    EXPECT_TRUE(log.Contains("Success"));

    screen->UpdateEnvironment(1);
    // An id from development does not count as registered in production, so a request goes out
    // again.
    Upload("Hat");
    EXPECT_EQ(server.RequestsTo("/prod/items").size(), 1u);
    EXPECT_EQ(hat->ProdID(), "p1");
    // The second environment's id is stored beside the first and does not replace it.
    EXPECT_EQ(hat->DevID(), "d1");
    // The admin key travels in a header and must not turn up in the log.
    EXPECT_FALSE(log.Contains("dev-admin"));
}

TEST_F(ItemUploadTest, AHiddenItemIsNotActiveInTheStoreAndAllUploadsNothing) {
    Upload("Cape");
    ASSERT_EQ(server.RequestsTo("/dev/items").size(), 1u);
    EXPECT_EQ(server.RequestsTo("/dev/items")[0].body, "name=Cape&type=&activeInStore=False");

    LogCapture log;
    Upload("ALL");
    // Still the one request from the Cape upload; choosing ALL added none.
    EXPECT_EQ(server.RequestsTo("/dev/items").size(), 1u);
    EXPECT_TRUE(log.Contains("ALL"));
}

TEST_F(ItemUploadTest, AFailedRegistrationIsLoggedAndStoresNothing) {
    // Answers in place of the successful reply set up by the fixture.
    server.Post("/dev/items", LocalHttpServer::Reply(403, ""));
    LogCapture log;
    Upload("Hat");
    EXPECT_TRUE(log.Contains("ERROR: HTTP/1.1 403 Forbidden", spdlog::level::info));
    // A refused item keeps its empty id, so it does not pass for a registered one.
    EXPECT_EQ(hat->DevID(), "");
}

}  // namespace
}  // namespace game
