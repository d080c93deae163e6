/*
 * Plays a quest that asks for two different finished games, to check how the tracker counts them.
 * Raising the completion event stands for finishing the game of the loaded scene, and the count is
 * read from an integer flag. The quest manager, hook and tracker hang under the game root, so they
 * outlive the scene changes between finishes.
 */
#include "ShellFixture.h"

#include "core/flags/IntGameFlag.h"
#include "flow/minigame/MinigameManager.h"
#include "progression/quests/QuestManager.h"
#include "progression/quests/TrackUniqueGamesPlayed.h"
#include "support/ContentSnippet.h"

#include <gtest/gtest.h>

using Json = nlohmann::json;

namespace game {
namespace {

/// A quest to finish two different games, its hook and the tracker, kept across scene loads.
class UniqueGamesTest : public flowtest::ShellTest {
protected:
    UniqueGamesTest() {
        // The flag comes first because the quest's objective refers to it by name.
        games = Engine().content().CreateAsset<IntGameFlag>("DifferentGames", {"default"});
        Engine().content().CreateAsset<Quest>(
            "Tour", {"default"},
            {{"Steps", {{{"Objectives", {{{"_gameFlag", "DifferentGames"}, {"_required", 2}}}}}}}});
        LoadStage("Harbour");
        GameServerDataController::PlayerBound.Raise();  // the save binds the flags
        Step();
        // Parented to the game root so that loading another scene does not destroy it; the quest
        // can be added only once its records are bound.
        auto* quests = testsupport::BuildWith<QuestManager>("Quests", Json::object(), testsupport::Wake::Now, GameRoot()->transform());
        engine::SharedList<QuestData> records;
        quests->Bind(records);
        quests->AddQuestByName("Tour");
        // The tracker points at the hook by its path under the game root, so both are built there.
        // The hook repeats the quest's objective, with the same flag and required count.
        testsupport::BuildFromJson(
            Json::array({{{"name", "Hook"},
                          {"components", Json::array({{{"type", "QuestProgressionComponent"}, {"Quest", "Tour"},
                                                       {"QuestObjective", {{"_gameFlag", "DifferentGames"}, {"_required", 2}}}}})}},
                         {{"name", "Tracker"},
                          {"components", Json::array({{{"type", "TrackUniqueGamesPlayed"},
                                                       {"UniqueGamesQuest", "GAME MANAGER/Hook:QuestProgressionComponent"}}})}}}),
            GameRoot()->transform());
    }
    void Finish() { MinigameManager::OnComplete.Raise(); }
    // Waits until the load is complete and no longer running. A failed assertion here leaves only
    // this helper, so the test body would carry on.
    void Visit(const std::string& scene) {
        Scenes().LoadScene(Scene(scene), 0);
        ASSERT_TRUE(StepUntil([&] { return Scenes().LoadComplete() && !Scenes().Loading(); }));
    }

    IntGameFlag* games = nullptr;
};

TEST_F(UniqueGamesTest, TheSameGameCountsOnceAndAnotherCountsAgain) {
    // Both finishes happen in Harbour, so the second adds nothing.
    Finish();
    Finish();
    EXPECT_EQ(games->Value(), 1);
    Visit("Pinball");
    Finish();
    EXPECT_EQ(games->Value(), 2);
    Visit("Harbour");
    // The flag already stands at the required 2, and Harbour has been counted before.
    Finish();
    EXPECT_EQ(games->Value(), 2) << "the quest is done: nothing more is counted";
}

}  // namespace
}  // namespace game
