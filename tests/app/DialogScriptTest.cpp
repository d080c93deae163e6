/*
 * Plays conversations in the city by script and checks what they leave behind: flags and quest
 * records in the save, or, for the shop, the state of the live scene at quit. The two Tobbin tests
 * take opposite choices in the same talk, so each guards against the other's result appearing
 * regardless of the choice.
 */
#include "RestartFixture.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "progression/dialog/DialogGiver.h"
#include "progression/merchant/MerchantView.h"

#include <map>
#include <string>

namespace app {
namespace {

class DialogScriptTest : public apptest::RestartTest {
protected:
    // Flattens the saved records into a map by name; looking up a flag that was not saved then
    // gives an empty string.
    static std::map<std::string, std::string> SavedFlags() {
        std::map<std::string, std::string> flags;
        for (const auto& record : Saved().GameFlagDatas) flags[record->name] = record->value;
        return flags;
    }
    // The result points into the given save data, so callers keep that in a named local for as
    // long as they use the quest. Null means the save has no such quest.
    static const game::QuestData* SavedQuest(const game::GameData& saved, const std::string& name) {
        for (const auto& record : saved.QuestDatas) {
            if (record->Name == name) return record.get();
        }
        return nullptr;
    }
};

TEST_F(DialogScriptTest, TobbinsConversationHandsOutHisErrandAndSetsItsFlagWhenTheChoiceIsTaken) {
    ASSERT_EQ(Launch("CityZone", "tobbin_errand.txt"), 0);
    EXPECT_EQ(SavedFlags()["TobbinAsked"], "True") << "the story's global reaches the flag of its name";
    const game::GameData saved = Saved();
    const game::QuestData* errand = SavedQuest(saved, "TobbinErrand");
    ASSERT_NE(errand, nullptr);
    EXPECT_TRUE(errand->Active);
    EXPECT_FALSE(errand->Completed);
}

TEST_F(DialogScriptTest, TobbinAnswersAMaybeLaterBeforeTheTalkEndsAndHandsOutNoErrand) {
    ASSERT_EQ(Launch("CityZone", "tobbin_later.txt"), 0) << "the script expects his answer, then the zone";
    // Passes both when the flag is absent and when it was saved with another value.
    EXPECT_NE(SavedFlags()["TobbinAsked"], "True");
    const game::GameData saved = Saved();
    const game::QuestData* errand = SavedQuest(saved, "TobbinErrand");
    // A refused errand may be missing from the save or be there but inactive.
    EXPECT_TRUE(!errand || !errand->Active);
}

TEST_F(DialogScriptTest, TheClerksConversationOpensTheShopAndItsExitGoesBackToTheZone) {
    // These defaults match none of the expected values, so an object that is not found at quit
    // fails its check.
    bool lookingAgain = false;
    int shopCamera = -1;
    size_t rows = 0;
    AtQuit([&] {
        for (game::MerchantView* shop : engine::FindObjectsOfType<game::MerchantView>()) rows = shop->Elements().size();
        for (game::DialogGiver* giver : engine::FindObjectsOfType<game::DialogGiver>()) {
            if (giver->gameObject()->name() == "Corner Shop") lookingAgain = giver->LookAt();
        }
        for (engine::VirtualCamera* camera : engine::FindObjectsOfType<engine::VirtualCamera>()) {
            if (camera->gameObject()->name() == "ShopCamera") shopCamera = camera->priority();
        }
    });
    ASSERT_EQ(Launch("CityZone", "clerk_shop.txt"), 0) << "the script expects the shop screen, then the zone's";
    EXPECT_TRUE(lookingAgain) << "the clerk turns to the player again once the shop is left";
    // A leftover -1 here would mean that no ShopCamera was found, not that its priority is wrong.
    EXPECT_EQ(shopCamera, 0);
    EXPECT_EQ(rows, 5u) << "a row for every good of the corner shop";
}

}  // namespace
}  // namespace app
