/*
 * Uses the shipped content itself as test data. One test follows the game root from its start
 * through the bind and a change of coins to the save left on disk after quitting, and another
 * walks the player to count footsteps. The content checks are then run twice over: on the content
 * as shipped, where they must report nothing, and on assets altered in memory, where the exact
 * messages are expected. The fixture sets up the server replies and environment variables before a
 * test body starts the game, which needs them to bind.
 */
#include "core/analytics/AnalyticsManager.h"
#include "core/audio/AudioManager.h"
#include "core/flags/Currency.h"
#include "core/save/UniqueKeyCheck.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "flow/minigame/MinigameManager.h"
#include "progression/customization/CharacterDefinition.h"
#include "progression/customization/CustomizationContentCheck.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/dialog/DialogContentCheck.h"
#include "progression/quests/DailyResetCheck.h"
#include "world/throwing/ProjectileContentCheck.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/JsonSerializer.h"
#include "engine/util/Base64.h"
#include "engine/util/PercentEncoding.h"
#include "support/GameStateFixture.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedEnv.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

/// The shipped content, on a fresh data directory, against a local game server that knows the
/// player (and serves the connectivity page): nothing else is contacted.
class GameContentTest : public testsupport::GameStateTest {
protected:
    // The account text must match the one in _account, since the player's path is built from it.
    // Base64 can contain '/', '+' and '=', so the id is percent-encoded for the path.
    GameContentTest() : GameStateTest(PRANKELS_CONTENT_DIR) {
        const std::string id = Base64::Encode("content-test");
        const std::string player = "/api/players/" + PercentEncoding::Encode(id);
        using testsupport::LocalHttpServer;
        _server.Get("/", LocalHttpServer::Reply(200, "ok", "text/plain"));
        // The body carries the id as plain Base64; only the path uses the encoded form.
        _server.Get(player, LocalHttpServer::Reply(200, R"({"playerId":")" + id + R"("})"));
        _server.Post(player + "/flags", LocalHttpServer::Reply(200, "[]"));
        _server.Post(player + "/quests", LocalHttpServer::Reply(200, "[]"));
        _server.Put(player, LocalHttpServer::Reply(200, "{}"));
    }

    // Instance is tested first, so polling before the persistence component exists gives false
    // instead of following a null pointer.
    bool Bound() const { return GamePersistence::Instance && GamePersistence::Instance->Bound(); }

    // Must stay above the two URL variables: members are initialised in order of declaration, and
    // theirs call _server.Url(). Destruction runs the other way, so the server outlives them.
    testsupport::LocalHttpServer _server;
    testsupport::ScopedEnv _account{"PRANKELS_ACCOUNT_ID", "content-test"};
    testsupport::ScopedEnv _serverUrl{"PRANKELS_SERVER_URL", _server.Url("/api")};
    testsupport::ScopedEnv _connectivity{"PRANKELS_CONNECTIVITY_URL", _server.Url("/")};

    static std::vector<std::string> ErrorLines(const LogCapture& log) {
        std::vector<std::string> errors;
        for (const auto& line : log.Lines()) {
            // Levels rise with severity in spdlog, so this keeps errors and critical lines and
            // lets warnings pass.
            if (line.level >= spdlog::level::err) errors.push_back(line.text);
        }
        return errors;
    }
};

TEST_F(GameContentTest, TheGameRootStartsBindsAFreshSaveAndQuitsWithoutAnError) {
    // Created before the root, so that errors logged during startup count as well.
    LogCapture log;
    ASSERT_NE(Engine().content().Instantiate("GAME MANAGER"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return Bound(); }));

    // The cast gives null both for a missing flag and for one that is not a Currency, so a single
    // assertion covers the two cases.
    auto* coins = dynamic_cast<Currency*>(FlagManager::Instance->Get("Coins"));
    ASSERT_NE(coins, nullptr);
    coins->Modify(25);
    // Shows that the shipped analytics component is wired to the shipped counter: 25 coins earned
    // must arrive there.
    EXPECT_EQ(AnalyticsManager::Instance->TotalCoinsEarned()->Value(), 25);
    for (const char* name : {"Gems", "ChallengesPlayed", "IntroSeen", "totalCoinsSpent", "totalGemsEarned",
                             "totalGemsSpent"}) {
        EXPECT_NE(FlagManager::Instance->Get(name), nullptr) << name;
    }
    Step(10);
    // Every shipped flag has its record; each minigame brings flags of its own.
    const size_t flags = FlagManager::Instance->AllFlags().size();
    // Only a lower bound, to notice flags that fail to load. The exact number is compared with the
    // saved list further down.
    EXPECT_GE(flags, 46u);
    Engine().Quit();
    // Read after Quit(), so errors logged while shutting down fail the test too.
    EXPECT_EQ(ErrorLines(log), std::vector<std::string>{});

    GameData saved;
    ASSERT_TRUE(FromJson(StoredOnDisk(GamePersistence::kGameDataKey), saved));
    EXPECT_EQ(saved.Version, 1);
    EXPECT_EQ(saved.GameFlagDatas.size(), flags);
}

TEST_F(GameContentTest, TheShippedPlayerSoundsItsFootstepsAsItWalks) {
    ASSERT_NE(Engine().content().Instantiate("GAME MANAGER"), nullptr);
    GameObject* player = Engine().content().Instantiate("Player");
    ASSERT_NE(player, nullptr);
    Step();
    // Four moves of 0.25 add up to 1 metre. The distance is split over several steps, as a walk
    // would be, and at 0.5 metres a footstep it gives two sounds.
    for (int i = 0; i < 4; ++i) {
        player->transform()->SetPosition(player->transform()->position() + glm::vec3(0.25f, 0, 0));
        Step();
    }
    size_t steps = 0;
    for (const auto& handle : AudioManager::Instance->activeAudio()) {
        // Entries may be null, and only sounds still playing count. A longer walk could let the
        // first footstep end before this loop sees it.
        if (handle && handle->audioSource()->isPlaying()) ++steps;
    }
    EXPECT_EQ(steps, 2u) << "a metre at half a metre a step";
}

TEST_F(GameContentTest, TheShippedContentIsSound) {
    // The checks return their messages, so comparing with an empty list prints what is wrong when
    // one fails.
    EXPECT_EQ(UniqueKeyCheck::Run(Engine().content()), std::vector<std::string>{});
    EXPECT_EQ(DailyResetCheck::Run(Engine().content()), std::vector<std::string>{});
    EXPECT_EQ(DialogContentCheck::Run(Engine().content()), std::vector<std::string>{});
    EXPECT_EQ(CustomizationContentCheck::Run(Engine().content()), std::vector<std::string>{});
    EXPECT_EQ(ProjectileContentCheck::Run(Engine().content()), std::vector<std::string>{});
    EXPECT_EQ(MinigameContentCheck::Run<MinigameManager>(Engine().content(), "minigame"), std::vector<std::string>{});
    EXPECT_EQ(Engine().content().Validate(), 0);
}

TEST_F(GameContentTest, TheCustomizationCheckReadsTheStartingLooksOfThePlayerAndTheBoothAndLogsWhatIsWrong) {
    // The changes below are made to loaded assets in memory, and the check sees them because it
    // reads through the same content store.
    auto* look = Engine().content().LoadAsset<CharacterDefinition>("looks/Player");
    ASSERT_NE(look, nullptr);
    testsupport::SetFields(*look, {{"Items", {{{"SlotType", "customization/slots/Hat"}, {"Item", "customization/items/hats/TopHat"}}}}});
    auto* boothStart = Engine().content().LoadAsset<CharacterDefinition>("looks/BoothStart");
    ASSERT_NE(boothStart, nullptr);
    testsupport::SetFields(*boothStart, {{"Items", {{{"SlotType", "customization/slots/Shoes"}, {"Item", "customization/items/shoes/Boots"}}}}});
    auto* gold = Engine().content().LoadAsset<CustomizationOption>("customization/options/ShirtGold");
    ASSERT_NE(gold, nullptr);
    // Breaks a different rule from the two looks: a colour option must not have an UnlockedFlag at
    // all.
    testsupport::SetFields(*gold, {{"UnlockedFlag", "flags/CrownUnlocked"}});
    LogCapture log;
    // The order is part of the expectation: the colour option comes first, then the player's look,
    // then the booth's, although the option was changed last.
    const std::vector<std::string> expected = {
        "The colour option 'customization/options/ShirtGold' has the UnlockedFlag 'flags/CrownUnlocked': a colour is "
        "put on whatever its ownership, so it must have none",
        "The default look 'looks/Player' names 'customization/items/hats/TopHat' in its Items, whose CurrencyType is "
        "'Soft': a default look is put on without a purchase, so it names only 'Free' entries",
        "The default look 'looks/BoothStart' names 'customization/items/shoes/Boots' in its Items, whose CurrencyType "
        "is 'Premium': a default look is put on without a purchase, so it names only 'Free' entries",
    };
    EXPECT_EQ(CustomizationContentCheck::Run(Engine().content()), expected);
    // The same texts must be logged as errors, in the same order and with no other error among
    // them.
    EXPECT_EQ(ErrorLines(log), expected);
}

}  // namespace
}  // namespace game
