#pragma once

#include "RestartFixture.h"

#include "engine/core/Find.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "world/character/Player.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace apptest {

/// A minigame's README script played from its city door: the run, the results, Done and the
/// way back out. Checks that the game quit in the city beside that door, and that the save
/// holds one play, the run's score as the best and one "ChallengesPlayed".
class MinigameVisitTest : public RestartTest {
protected:
    /// `flags` is the minigame's flag prefix ("BalloonAssault" for "BalloonAssaultPlays").
    void PlaysAVisitFromItsDoor(const std::string& door, const std::string& script, const std::string& flags) {
        bool inMinigameAtQuit = true;
        float fromDoorExit = -1.0f;
        AtQuit([&] {
            inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance);
            game::Player* player = engine::FindObjectOfType<game::Player>();
            for (game::SceneTransitionTrigger* trigger : engine::FindObjectsOfType<game::SceneTransitionTrigger>()) {
                if (trigger->gameObject()->name() != door || !player || !trigger->Exit()) continue;
                fromDoorExit = glm::distance(player->transform()->position(), trigger->Exit()->position());
            }
        });
        testing::internal::CaptureStdout();
        const int code = Launch("CityZone", script);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(code, 0) << out;
        const size_t at = out.find("FinalScore \"");
        ASSERT_NE(at, std::string::npos) << out;
        const std::string finalScore = out.substr(at + 12, out.find('"', at + 12) - (at + 12));
        EXPECT_NE(finalScore, "0") << "the run scored";
        EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
        EXPECT_GE(fromDoorExit, 0.0f);
        EXPECT_LT(fromDoorExit, 2.5f) << "out of the door it went in by";
        std::map<std::string, std::string> saved;
        for (const auto& record : Saved().GameFlagDatas) saved[record->name] = record->value;
        EXPECT_EQ(saved[flags + "Plays"], "1");
        EXPECT_EQ(saved["ChallengesPlayed"], "1");
        EXPECT_EQ(saved[flags + "HighScore"], finalScore) << "the quit save holds the run's score as the best";
    }
};

}  // namespace apptest
