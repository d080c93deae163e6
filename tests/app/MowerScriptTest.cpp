/*
 * Plays a scripted mowing run entered from the city and checks it from three sides: state noted by
 * the AtQuit callback, the text the script's dumps printed, and the save read back from disk. The
 * callback runs inside Launch, before the game's objects go, so it copies what it needs into
 * locals. The checks after Launch use those copies, the captured output and the saved flags.
 */
#include "RestartFixture.h"

#include "engine/core/Find.h"
#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdio>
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

TEST_F(MowerScriptTest, AVisitFromTheCityDoorPlaysARunAndComesBackOutOfTheDoor) {
    bool inMinigameAtQuit = true;
    bool doorOffered = false;
    // Far from any place in the city, so the distance check below fails if the callback finds no
    // MowerDoor with an Exit.
    glm::vec3 doorExit{1e9f};
    AtQuit([&] {
        inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance);
        for (game::SceneTransitionTrigger* door : engine::FindObjectsOfType<game::SceneTransitionTrigger>()) {
            if (door->gameObject()->name() == "MowerDoor" && door->Exit()) doorExit = door->Exit()->position();
        }
        game::PlayerControlsView* controls = game::PlayerControlsView::Instance.Get();
        game::InteractionButton* action = controls ? controls->PrimaryButton() : nullptr;
        auto* door = action ? dynamic_cast<game::SceneTransitionTrigger*>(action->CurrentInteraction()) : nullptr;
        doorOffered = door && door->gameObject()->name() == "MowerDoor" && action->IsInteractable();
    });
    testing::internal::CaptureStdout();
    const int code = Launch("CityZone", "mower_run.txt");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    // The results as dump-ui printed them: FinalScore "N".
    const size_t at = out.find("FinalScore \"");
    ASSERT_NE(at, std::string::npos) << out;
    // The label and its opening quote are 12 characters, so the text taken ends before the closing
    // quote: FinalScore "1,250" gives 1,250, and then 1250 once the comma is erased.
    std::string finalScore = out.substr(at + 12, out.find('"', at + 12) - (at + 12));
    std::erase(finalScore, ',');  // shown with thousands separators
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    // Back in the city, as dump-objects printed it: by the door's Exit, outside its volume, so
    // its panel is not up; walking in brings the panel and the offer.
    const size_t back = out.find("\nPlayer (", at);
    ASSERT_NE(back, std::string::npos) << out;
    glm::vec3 where{0.0f};
    ASSERT_EQ(std::sscanf(out.c_str() + back, "\nPlayer (%f, %f, %f)", &where.x, &where.y, &where.z), 3) << out.substr(back, 80);
    EXPECT_LT(glm::distance(where, doorExit), 2.5f) << "out of the door it went in by";
    // The view checks look only at what was printed from the return onwards, since the results
    // dumped earlier would also be in the full output.
    const std::string uiBack = out.substr(back);
    EXPECT_NE(uiBack.find("\n  ZoneHud\n"), std::string::npos) << uiBack;
    EXPECT_EQ(uiBack.find("MinigameInfoView"), std::string::npos) << uiBack;
    EXPECT_TRUE(doorOffered) << "standing in the door, the action button goes in";
    std::map<std::string, std::string> flags = SavedFlags();
    EXPECT_EQ(flags["MowerPlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_GT(std::stoi(finalScore), 0) << "the rows mowed scored";
    // Both sides are compared as text, which is why the separators had to go first.
    EXPECT_EQ(flags["MowerHighScore"], finalScore) << "the quit save holds the run's score as the best";
}

}  // namespace
}  // namespace app
