#pragma once

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/util/Random.h"
#include "flow/hud/InteractionButton.h"
#include "flow/hud/PlayerControlsView.h"
#include "minigames/pin_pool/PinPoolMinigameManager.h"
#include "minigames/pin_pool/PoolExit.h"
#include "minigames/pin_pool/SpawnTrigger.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace minigametest {

/// The shipped pool scene, loaded as a door would load it, with the game root and the UI
/// root over it. The first Step starts everything (the run opens its tutorial).
class PinPoolTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager"};

    PinPoolTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(36); }

    /// Loads the scene and the roots; the manager's fields may be changed before the first Step.
    void Build() { BuildScene("PinPool"); }
    /// Presses "Play!" and lets the intro's countdown run into the gameplay.
    void PlayThroughIntro() {
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(Manager().InGameplay());
    }
    /// Into the gameplay, with the Prankels' throws held off unless the test asks for them.
    void OpenAndPlay(float throwDelay = 1000.0f) {
        Build();
        testsupport::SetFields(Manager(), {{"_prankelThrowDelay", throwDelay}});
        Begin();
        PlayThroughIntro();
    }

    game::PinPoolMinigameManager& Manager() { return *engine::FindObjectOfType<game::PinPoolMinigameManager>(); }
    game::Player& ThePlayer() { return *Manager().Player(); }
    game::PoolSwimmerNpc& Swimmer(int index) { return *Manager().Swimmers().at(index).Get(); }
    template <class T>
    static T& Named(const std::string& name) {
        for (T* found : engine::FindObjectsOfType<T>(true)) {
            if (found->gameObject()->name() == name) return *found;
        }
        throw std::runtime_error("no " + name);
    }
    game::PoolExit& Exit(const std::string& name) { return Named<game::PoolExit>(name); }
    game::SpawnTrigger& Deck(const std::string& name) { return Named<game::SpawnTrigger>(name); }

    /// Puts a person at a place, facing along +z turned by `yaw` degrees.
    static void Place(game::Character& who, const glm::vec3& at, float yawDegrees = 0.0f) {
        glm::quat facing = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
        who.GetMovement()->Teleport(at, facing);
    }
    static void Place(game::PoolSwimmerNpc& swimmer, const glm::vec3& at) { Place(*swimmer.Character(), at); }
    static glm::vec3 Where(const engine::Component& c) { return c.transform()->position(); }
    static std::string StateOf(const game::PoolSwimmerNpc& swimmer) {
        return swimmer.CurrentState() ? swimmer.CurrentState()->ToString() : "none";
    }

    /// Taps the action button (the shout, in this scene).
    bool Shout() {
        game::PlayerControlsView* view = game::PlayerControlsView::Instance.Get();
        auto* button = view ? view->PrimaryButton() : nullptr;
        if (!button) return false;
        return static_cast<bool>(driver.Press(button->gameObject()->Path()));
    }
    /// Steps until the swimmer is in the state, or the time runs out.
    bool StepUntilState(const game::PoolSwimmerNpc& swimmer, const std::string& state, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += kFrame) {
            if (StateOf(swimmer) == state) return true;
            Step();
        }
        return StateOf(swimmer) == state;
    }
};

}  // namespace minigametest
