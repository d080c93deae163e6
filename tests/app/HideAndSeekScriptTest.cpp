/*
 * Plays hide and seek from its city door, then checks that the player ends beside that door and
 * that the save agrees with the printed score. The position exists only in the live scene, so the
 * quit callback measures it, while the score is cut out of the captured output.
 */
#include "RestartFixture.h"

#include "engine/core/Find.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "world/character/Player.h"

#include <glm/geometric.hpp>

#include <map>
#include <string>

namespace app {
namespace {

class HideAndSeekScriptTest : public apptest::RestartTest {
protected:
    // Gives the saved flags by name; a flag that was never saved reads as an empty string.
    static std::map<std::string, std::string> SavedFlags() {
        std::map<std::string, std::string> flags;
        for (const auto& record : Saved().GameFlagDatas) flags[record->name] = record->value;
        return flags;
    }
};

TEST_F(HideAndSeekScriptTest, AVisitFromTheCityDoorPlaysARunAndComesBackToTheDoor) {
    bool inMinigameAtQuit = true;
    // A distance is never negative, so a remaining -1 shows that the player, the door or its Exit
    // was not found.
    float fromDoorExit = -1.0f;
    AtQuit([&] {
        inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance);
        game::Player* player = engine::FindObjectOfType<game::Player>();
        for (game::SceneTransitionTrigger* door : engine::FindObjectsOfType<game::SceneTransitionTrigger>()) {
            if (door->gameObject()->name() != "HideAndSeekDoor" || !player || !door->Exit()) continue;
            fromDoorExit = glm::distance(player->transform()->position(), door->Exit()->position());
        }
    });
    testing::internal::CaptureStdout();
    const int code = Launch("CityZone", "hide_and_seek_run.txt");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    // The results as dump-ui printed them: FinalScore "N".
    const size_t at = out.find("FinalScore \"");
    ASSERT_NE(at, std::string::npos) << out;
    // Takes the text between the quotes: the search text is 12 characters long, so FinalScore "75"
    // gives 75.
    const std::string finalScore = out.substr(at + 12, out.find('"', at + 12) - (at + 12));
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    // Without this check, the untouched -1 would pass the upper bound below.
    EXPECT_GE(fromDoorExit, 0.0f);
    EXPECT_LT(fromDoorExit, 2.5f) << "out of the door it went in by";
    std::map<std::string, std::string> flags = SavedFlags();
    EXPECT_EQ(flags["HideAndSeekPlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["HideAndSeekHighScore"], finalScore) << "the quit save holds the run's score as the best";
}

}  // namespace
}  // namespace app
