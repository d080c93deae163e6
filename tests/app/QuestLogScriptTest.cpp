/*
 * Claims a login reward through a quest log script and checks the save for the coins and the
 * claimed quest.
 */
#include "RestartFixture.h"

#include <map>
#include <string>

namespace app {
namespace {

using QuestLogScriptTest = apptest::RestartTest;

TEST_F(QuestLogScriptTest, ClaimingTheFirstLoginDayInTheQuestLogPaysItsCoinsOnce) {
    // The script checks the HUD's coin counter itself.
    ASSERT_EQ(Launch("CityZone", "quest_log.txt"), 0);
    std::map<std::string, std::string> flags;
    for (const auto& record : Saved().GameFlagDatas) flags[record->name] = record->value;
    // Flag values are saved as text. Paying the reward twice would leave more than 10.
    EXPECT_EQ(flags["Coins"], "10");
    bool claimed = false;
    for (const auto& record : Saved().QuestDatas) claimed = claimed || (record->Name == "LoginDay1" && record->Claimed);
    EXPECT_TRUE(claimed) << "the claim is saved with the quest";
}

}  // namespace
}  // namespace app
