#include "RestartFixture.h"

#include "engine/core/Find.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "world/character/Player.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <map>
#include <string>

namespace app {
namespace {

class MowerScriptTest : public apptest::RestartTest {
protected:
    static std::map<std::string, std::string> SavedFlags() {
        std::map<std::string, std::string> flags;
        for (const auto& record : Saved().GameFlagDatas) flags[record->name] = record->value;
        return flags;
    }
};

TEST_F(MowerScriptTest, AVisitFromTheCityDoorPlaysARunAndComesBackToTheDoor) {
    bool inMinigameAtQuit = true;
    float fromDoorExit = -1.0f;
    AtQuit([&] {
        inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance);
        game::Player* player = engine::FindObjectOfType<game::Player>();
        for (game::SceneTransitionTrigger* door : engine::FindObjectsOfType<game::SceneTransitionTrigger>()) {
            if (door->gameObject()->name() != "MowerDoor" || !player || !door->Exit()) continue;
            fromDoorExit = glm::distance(player->transform()->position(), door->Exit()->position());
        }
    });
    testing::internal::CaptureStdout();
    const int code = Launch("CityZone", "mower_run.txt");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    // The results as dump-ui printed them: FinalScore "N".
    const size_t at = out.find("FinalScore \"");
    ASSERT_NE(at, std::string::npos) << out;
    std::string finalScore = out.substr(at + 12, out.find('"', at + 12) - (at + 12));
    std::erase(finalScore, ',');  // shown with thousands separators
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    EXPECT_GE(fromDoorExit, 0.0f);
    EXPECT_LT(fromDoorExit, 2.5f) << "out of the door it went in by";
    std::map<std::string, std::string> flags = SavedFlags();
    EXPECT_EQ(flags["MowerPlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_GT(std::stoi(finalScore), 0) << "the rows mowed scored";
    EXPECT_EQ(flags["MowerHighScore"], finalScore) << "the quit save holds the run's score as the best";
}

}  // namespace
}  // namespace app
