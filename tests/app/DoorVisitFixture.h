#pragma once

#include "RestartFixture.h"

#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace apptest {

/// A minigame's README walk-through, run through the game binary from the city: in at its door,
/// a run, the results and Done, back out at the door, and the save read afterwards.
class DoorVisitTest : public RestartTest {
protected:
    struct Visit {
        std::string out;         // what the script printed
        int finalScore = -1;     // the results' score as dump-ui printed it
        size_t backAt = std::string::npos;  // where the player's dump at the door's exit starts
        bool inMinigameAtQuit = true;
        bool doorOffered = false;  // at quit, the action button offers the door
    };

    /// Runs the script from the city; `exitDump` is the player's dump-objects line at the door's Exit.
    Visit PlayFromDoor(const std::string& door, const std::string& script, const std::string& exitDump) {
        Visit visit;
        AtQuit([&visit, door] {
            visit.inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance);
            game::PlayerControlsView* controls = game::PlayerControlsView::Instance.Get();
            game::InteractionButton* action = controls ? controls->PrimaryButton() : nullptr;
            auto* offered = action ? dynamic_cast<game::SceneTransitionTrigger*>(action->CurrentInteraction()) : nullptr;
            visit.doorOffered = offered && offered->gameObject()->name() == door && action->IsInteractable();
        });
        testing::internal::CaptureStdout();
        const int code = Launch("CityZone", script);
        visit.out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0) << visit.out;
        const size_t at = visit.out.find("FinalScore \"");
        if (at == std::string::npos) return visit;
        std::string score = visit.out.substr(at + 12, visit.out.find('"', at + 12) - (at + 12));
        std::erase(score, ',');  // the results group thousands
        visit.finalScore = std::stoi(score);
        visit.backAt = visit.out.find(exitDump + "\n", at);
        return visit;
    }

    /// Back at the door's Exit, outside its volume: the door is not offered there, so neither is
    /// its panel up; walking in brings both.
    static void ExpectBackOutOfTheDoor(const Visit& visit) {
        EXPECT_FALSE(visit.inMinigameAtQuit) << "Done leads back to the city";
        ASSERT_NE(visit.backAt, std::string::npos) << "out of the door it went in by: " << visit.out;
        const std::string uiBack = visit.out.substr(visit.backAt);
        EXPECT_NE(uiBack.find("\n  ZoneHud\n"), std::string::npos) << uiBack;
        EXPECT_EQ(uiBack.find("MinigameInfoView"), std::string::npos) << uiBack;
        EXPECT_TRUE(visit.doorOffered) << "standing in the door, the action button goes in";
    }

    static std::map<std::string, std::string> SavedFlags() {
        std::map<std::string, std::string> flags;
        for (const auto& record : Saved().GameFlagDatas) flags[record->name] = record->value;
        return flags;
    }
};

}  // namespace apptest
