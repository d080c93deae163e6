#pragma once

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/UiInput.h"
#include "engine/util/Random.h"
#include "flow/hud/PlayerControlsView.h"
#include "minigames/target_practice/SoccerBall.h"
#include "minigames/target_practice/TargetPracticeManager.h"
#include "minigames/target_practice/TargetPracticePrankelController.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"
#include "world/character/GoalieMovement.h"
#include "world/input/MovementJoystick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {

/// The shipped target practice scene, loaded as its door loads it, with the game root and the
/// UI root over it. Lane one can be held off so a test aims the balls itself.
class TargetPracticeTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager"};
    static constexpr int kStickFinger = 1;
    static constexpr float kLaneOff = 1.0e6f;

    TargetPracticeTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(38); }

    /// Into the gameplay; with `laneOne` false no ball is shot unless the test aims it.
    void OpenAndPlay(bool laneOne = true) {
        BuildScene("TargetPractice");
        if (!laneOne) HoldLaneOne();
        Begin();
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(Manager().InGameplay());
    }
    void HoldLaneOne() { testsupport::SetFields(Manager(), {{"_shootDuration", kLaneOff}}); }

    game::TargetPracticeManager& Manager() { return *engine::FindObjectOfType<game::TargetPracticeManager>(); }
    game::Player& ThePlayer() { return *Manager().Player(); }
    game::GoalieMovement& Goalie() { return *ThePlayer().gameObject()->GetComponent<game::GoalieMovement>(); }
    game::SoccerBall& Ball(int index) { return *Manager().SoccerBalls().at(index).Get(); }
    int OrdinaryBall() {
        for (int i = 0; i < static_cast<int>(Manager().SoccerBalls().size()); ++i)
            if (!Ball(i).IsGold()) return i;
        return -1;
    }
    int GoldBall() {
        for (int i = 0; i < static_cast<int>(Manager().SoccerBalls().size()); ++i)
            if (Ball(i).IsGold()) return i;
        return -1;
    }
    bool Available(const game::SoccerBall& ball) {
        for (const auto& ref : Manager().AvailableBalls())
            if (ref.Get() == &ball) return true;
        return false;
    }
    /// Whether the ball is at rest on the rack (not aimed, not flying).
    static bool Resting(const game::SoccerBall& ball) {
        return ball.Body()->isKinematic() && !ball.Target()->gameObject()->activeSelf();
    }
    /// Waits for the ball's shot and then for it to be back on the rack.
    bool Fly(const game::SoccerBall& ball) {
        return StepUntil([&] { return !ball.Body()->isKinematic(); }, 90) && StepUntil([&] { return Resting(ball); }, 60 * 6);
    }
    std::string DescribeBalls() {
        std::string text;
        for (const auto& ref : Manager().SoccerBalls()) {
            const game::SoccerBall& b = *ref.Get();
            glm::vec3 p = Where(b);
            text += b.gameObject()->name() + (b.Body()->isKinematic() ? " kinematic" : " flying") +
                    (b.Target()->gameObject()->activeSelf() ? " marked" : "") + " at " + std::to_string(p.x) + "," +
                    std::to_string(p.y) + "," + std::to_string(p.z) + (b.gameObject()->activeInHierarchy() ? "" : " inactive") + "\n";
        }
        return text + (Manager().InGameplay() ? "in gameplay" : "not in gameplay");
    }
    /// Puts the keeper at x on its line.
    void PlaceKeeper(float x) {
        glm::vec3 at = ThePlayer().transform()->position();
        at.x = x;
        ThePlayer().transform()->SetPosition(at);
        Step();
    }
    static glm::vec3 Where(const engine::Component& c) { return c.transform()->position(); }

    /// Holds the stick in a direction for a while.
    void HoldStick(glm::vec2 direction, double seconds) {
        game::MovementJoystick* stick = game::PlayerControlsView::Instance->Joystick();
        engine::UiInput* input = engine::UiInput::Instance();
        input->PointerDown(stick->Centre(), kStickFinger);
        Step();
        input->PointerMove(stick->PointerFor(direction), kStickFinger);
        StepSeconds(seconds);
        input->PointerUp(stick->PointerFor(direction), kStickFinger);
        Step();
    }
};

}  // namespace minigametest
