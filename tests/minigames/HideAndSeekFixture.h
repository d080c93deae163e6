#pragma once

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/UiInput.h"
#include "engine/util/Random.h"
#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "minigames/hide_and_seek/HideAndSeekManager.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"
#include "world/input/MovementJoystick.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {

/// The shipped hide-and-seek scene, loaded as a door would load it, with the game root and the
/// UI root over it. The first Step starts everything (the run opens its tutorial).
class HideAndSeekTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager"};
    static constexpr int kStickFinger = 1;

    HideAndSeekTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(25); }

    /// Loads the scene and the roots; the manager's fields may be changed before the first Step.
    void Build() { BuildScene("HideAndSeek"); }
    void Open() {
        Build();
        Begin();
    }
    /// Open, with calls held off for the test unless it asks for them.
    void OpenAndPlay(float callDelay = 1000.0f) {
        Build();
        SetCallDelay(callDelay);
        Begin();
        PlayThroughIntro();
    }
    void SetCallDelay(float seconds) {
        testsupport::SetFields(Manager(), {{"_minCallDelay", seconds}, {"_maxCallDelay", seconds}});
    }

    game::HideAndSeekManager& Manager() { return *engine::FindObjectOfType<game::HideAndSeekManager>(); }
    game::Player& ThePlayer() { return *Manager().Player(); }
    game::HideAndSeekNpcController& Guard(int index) { return *Manager().Guards().at(index).Get(); }
    game::HidingSpot& Spot(int index) { return *Manager().RespawnHidingSpots().at(index).Get(); }
    game::ScorePickup& Pickup(int index) { return *Manager().Pickups().at(index).Get(); }

    using MinigameSceneTest::Place;
    static void Place(game::HideAndSeekNpcController& guard, const glm::vec3& at, float yawDegrees = 0.0f) {
        Place(*guard.Character(), at, yawDegrees);
    }
    static glm::vec3 Where(const engine::Component& c) { return c.transform()->position(); }

    /// Holds the stick toward the target until the player is within `near` of it (or time runs out).
    bool WalkTo(const glm::vec3& target, float near = 0.4f, double maxSeconds = 15.0) {
        game::PlayerControlsView* view = game::PlayerControlsView::Instance.Get();
        game::MovementJoystick* stick = view ? view->Joystick() : nullptr;
        if (!stick) return false;
        engine::UiInput* input = engine::UiInput::Instance();
        input->PointerDown(stick->Centre(), kStickFinger);
        bool arrived = false;
        for (double t = 0; t < maxSeconds && !arrived; t += kFrame) {
            glm::vec3 to = target - Where(ThePlayer());
            to.y = 0;
            if (glm::length(to) <= near) {
                arrived = true;
                break;
            }
            glm::vec2 dir = glm::normalize(glm::vec2(to.x, to.z));
            input->PointerMove(stick->PointerFor(dir), kStickFinger);
            Step();
        }
        input->PointerUp(stick->Centre(), kStickFinger);
        Step();
        return arrived;
    }
};

}  // namespace minigametest
