/*
 * Brings the shank shot scene into its gameplay and sets up balls and sinks for the tests. The
 * accessors look things up in the live scene on each call, so they need a scene built first. A
 * typical test calls OpenAndPlay, waits for a golfer's ball and rolls it into a hole in the name
 * of the player or the golfer, which decides how the sink is judged.
 */
#pragma once

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Random.h"
#include "flow/kits/golf/GolfBall.h"
#include "flow/kits/golf/GolfGreen.h"
#include "flow/kits/golf/GolfHole.h"
#include "flow/kits/golf/Golfer.h"
#include "minigames/shank_shot/ShankPrankel.h"
#include "minigames/shank_shot/ShankShotGolferController.h"
#include "minigames/shank_shot/ShankShotMinigameManager.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"
#include "world/throwing/AimAbility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {

/// The shipped shank shot scene, loaded as its door loads it, with the game root and the UI
/// root over it.
class ShankShotTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager"};

    // The fixed seed makes the draw of greens the same on each run.
    ShankShotTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(38); }

    void OpenAndPlay() {
        BuildScene("ShankShot");
        Begin();
        StepSeconds(0.5);
        // A failed ASSERT leaves this method but not the test that called it.
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(Manager().InGameplay());
    }

    game::ShankShotMinigameManager& Manager() { return *engine::FindObjectOfType<game::ShankShotMinigameManager>(); }
    game::ShankShotGolferController& Golfer(int index) { return *Manager().Golfers().at(index).Get(); }
    game::ShankPrankel& Prankel() { return *engine::FindObjectOfType<game::ShankPrankel>(); }
    game::AimAbility* PlayerAim() { return Manager().Player()->gameObject()->GetComponent<game::AimAbility>(); }

    /// Steps until the golfer has put a ball down.
    game::GolfBall* WaitForBall(game::ShankShotGolferController& golfer, double seconds = 20.0) {
        // StepUntil counts frames, 60 to the second, so 20 s becomes 1200. If the time runs out,
        // the result is null.
        StepUntil([&] { return golfer.GolferKit()->CurrentBall() != nullptr; }, static_cast<int>(seconds * 60));
        return golfer.GolferKit()->CurrentBall();
    }
    /// Rolls the ball into its golfer's target hole at the speed, as hit by the one given.
    void RollIntoHole(game::GolfBall& ball, game::GolfHole& hole, game::AimAbility* hitter, float speed) {
        // The hitter is set before the ball moves, so the sink is credited to the right one.
        ball.SetGolfer(hitter);
        engine::Rigidbody* body = ball.Rigidbody();
        const glm::vec3 at = hole.transform()->position();
        // Starts half a unit short of the hole at the ball's own height, to roll in along +x.
        ball.transform()->SetPosition({at.x - 0.5f, ball.transform()->position().y, at.z});
        // A kinematic body isn't moved by its velocity, so this comes first.
        body->SetIsKinematic(false);
        body->SetVelocity({speed, 0, 0});
    }
    // Height is left out, so slopes don't affect the distance.
    static float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

}  // namespace minigametest
