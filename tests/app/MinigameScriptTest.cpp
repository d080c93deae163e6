#include "RestartFixture.h"

#include "flow/minigame/MinigameManager.h"

#include <map>
#include <string>

namespace app {
namespace {

class MinigameScriptTest : public apptest::RestartTest {
protected:
    static std::map<std::string, std::string> SavedFlags() {
        std::map<std::string, std::string> flags;
        for (const auto& record : Saved().GameFlagDatas) flags[record->name] = record->value;
        return flags;
    }
};

TEST_F(MinigameScriptTest, AVisitToTheFixtureMinigameKeepsItsBestScoreAndCountsOnePlay) {
    bool inMinigameAtQuit = true;
    AtQuit([&] { inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance); });
    ASSERT_EQ(Launch("CityZone", "minigame_run.txt", testsupport::FixtureContent("minigame").string()), 0);
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    std::map<std::string, std::string> flags = SavedFlags();
    EXPECT_EQ(flags["TapChallengeHighScore"], "60");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["TapChallengePlays"], "1");
    EXPECT_EQ(flags["TapChallengeBestStreak"], "4");
    EXPECT_EQ(flags["Coins"], "16") << "the run's 1, and 5 and 10 for the two tiers its 60 points reach";
}

}  // namespace
}  // namespace app
