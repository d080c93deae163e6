/*
 * Takes ownership through the whole save path, from the account fetched over HTTP to the stored
 * save and the upload. The constructor prepares the server's replies and the preferences, then
 * Launch adds the account, starts the managers and waits until the save is bound. Records may only
 * be examined after that wait.
 */
#include "core/save/GameData.h"
#include "core/server/GameServerDataController.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/JsonSerializer.h"
#include "progression/CatalogueFixture.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using testsupport::LocalHttpServer;
using testsupport::ScopedEnv;

namespace game::test {
namespace {

constexpr const char* kPlayerId = "cGxheWVyLTE=";
// Ends with the same id as the constant above, so the two must change together.
constexpr const char* kPlayerPath = "/api/players/cGxheWVyLTE=";

// The hat is listed as bought whatever id is passed, so an empty id tests the id rule alone. The
// id is inserted without escaping and must be valid inside a JSON string.
std::string Account(const std::string& playerId) {
    return R"({"playerId":")" + playerId + R"(","equippedItems":[],"quests":[],"gameFlags":[],)"
           R"("currency":{"coins":0,"gems":0,"purchasedContent":["tophat"],"_id":"c1"}})";
}

/// The save's managers with the item manager on a fresh save, against a local game server
/// whose account lists the top hat as bought.
class ItemSaveTest : public CatalogueTest {
protected:
    ItemSaveTest() {
        server.Get("/online", LocalHttpServer::Reply(200, "ok", "text/plain"));
        server.Post(std::string(kPlayerPath) + "/flags", LocalHttpServer::Reply(200, "[]"));
        server.Put(kPlayerPath, LocalHttpServer::Reply(200, "{}"));
        // Both preferences are written before Launch creates the managers, so they are in place
        // from the first frame.
        engine::Preferences::SetString(GameServerDataController::kSwitchedIdKey, "true");
        engine::Preferences::SetString(GameServerDataController::kPlayerIdKey, kPlayerId);
    }

    void Launch(const std::string& accountPlayerId) {
        server.Get(kPlayerPath, LocalHttpServer::Reply(200, Account(accountPlayerId)));
        MakeItemManager(kSaveManagers);
        // The instance may not exist in the first frames, so it is tested before it is asked
        // whether it is bound.
        ASSERT_TRUE(StepUntil([] { return GamePersistence::Instance && GamePersistence::Instance->Bound(); }));
    }
    std::shared_ptr<CustomizationObjectData> Saved(const std::string& id) {
        return Persistence().GameData().CustomizationObjectDatas.Find([&](const auto& r) { return r->Id == id; });
    }

    // Declared before the two environment variables because their values are built from its
    // address; members are initialised in this order.
    LocalHttpServer server;
    ScopedEnv serverUrl{"PRANKELS_SERVER_URL", server.Url("/api")};
    ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", server.Url("/online")};
};

TEST_F(ItemSaveTest, AnIdTheServerListsAsBoughtIsOwnedOnAFreshSaveAndThePutCarriesIt) {
    Launch(kPlayerId);
    ASSERT_TRUE(Saved("tophat"));
    EXPECT_TRUE(Saved("tophat")->Owned);
    EXPECT_TRUE(topHat->Owned());
    EXPECT_FALSE(Saved("crown")->Owned);

    Persistence().SaveGame();
    // The account fetch at launch and the upload use the same path, so the upload is the second
    // request, at index 1.
    ASSERT_TRUE(StepUntil([this] { return server.RequestsTo(kPlayerPath).size() == 2; }));
    auto put = nlohmann::json::parse(server.RequestsTo(kPlayerPath)[1].body);
    // Every owned record, in the save's order: the free entries and the bought hat.
    EXPECT_EQ(put["currency"]["purchasedContent"],
              nlohmann::json({"cap", "shorthair", "skinlight", "skintan", "tee", "tophat", "vest"}));
    auto stored = nlohmann::json::parse(engine::Preferences::GetString(GamePersistence::kGameDataKey));
    // The local save keeps a record for all twelve entries, owned or not, while the upload lists
    // only the seven owned ids.
    EXPECT_EQ(stored["CustomizationObjectDatas"].size(), 12u);
}

TEST_F(ItemSaveTest, TheServersListIsIgnoredWhenItsPlayerIdIsEmpty) {
    Launch("");
    EXPECT_FALSE(Saved("tophat")->Owned);
    EXPECT_FALSE(topHat->Owned());
}

}  // namespace
}  // namespace game::test
