#include "RestartFixture.h"

#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"

#include <map>
#include <string>

namespace app {
namespace {

class TotalTankScriptTest : public apptest::RestartTest {
protected:
    static std::map<std::string, std::string> SavedFlags() {
        std::map<std::string, std::string> flags;
        for (const auto& record : Saved().GameFlagDatas) flags[record->name] = record->value;
        return flags;
    }
};

TEST_F(TotalTankScriptTest, AVisitFromTheCityDoorPlaysARunAndComesBackOutOfTheDoor) {
    bool inMinigameAtQuit = true;
    bool doorOffered = false;
    AtQuit([&] {
        inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance);
        game::PlayerControlsView* controls = game::PlayerControlsView::Instance.Get();
        game::InteractionButton* action = controls ? controls->PrimaryButton() : nullptr;
        auto* door = action ? dynamic_cast<game::SceneTransitionTrigger*>(action->CurrentInteraction()) : nullptr;
        doorOffered = door && door->gameObject()->name() == "TotalTankDoor" && action->IsInteractable();
    });
    testing::internal::CaptureStdout();
    const int code = Launch("CityZone", "total_tank_run.txt");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    // The results as dump-ui printed them: FinalScore "N".
    const size_t at = out.find("FinalScore \"");
    ASSERT_NE(at, std::string::npos) << out;
    std::string finalScore = out.substr(at + 12, out.find('"', at + 12) - (at + 12));
    std::erase(finalScore, ',');  // the results group thousands
    EXPECT_GE(std::stoi(finalScore), 350) << "a target (100) and the jeep (250): " << out;
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    // Back at the door's Exit, outside its volume: the door is not offered there, so neither
    // is its panel up; walking in brings both.
    const size_t back = out.find("Player (20.00, 0.00, 10.00)\n", at);
    ASSERT_NE(back, std::string::npos) << "out of the door it went in by: " << out;
    const std::string uiBack = out.substr(back);
    EXPECT_NE(uiBack.find("\n  ZoneHud\n"), std::string::npos) << uiBack;
    EXPECT_EQ(uiBack.find("MinigameInfoView"), std::string::npos) << uiBack;
    EXPECT_TRUE(doorOffered) << "standing in the door, the action button goes in";
    std::map<std::string, std::string> flags = SavedFlags();
    EXPECT_EQ(flags["TotalTankPlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["TotalTankTargetTerror"], "1") << "the target ahead went down";
    EXPECT_EQ(flags["TotalTankHighScore"], finalScore) << "the quit save holds the run's score as the best";
}

}  // namespace
}  // namespace app
