#pragma once

#include "engine/util/Random.h"
#include "flow/minigame/MinigameManager.h"
#include "support/MinigameSceneFixture.h"
#include "world/interaction/InteractionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {

/// A shipped minigame scene, loaded as a door would load it, with the game root and the UI
/// root over it; seeded, so every test draws the same. The first Step starts everything (the
/// run opens its tutorial).
class ShippedMinigameTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager", "VFXManager"};

    ShippedMinigameTest(std::string scene, uint64_t seed) : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers), _scene(std::move(scene)) {
        engine::Random::Seed(seed);
    }

    /// Loads the scene and the roots; the manager's fields may be changed before the first Step.
    void Build() { BuildScene(_scene); }
    void Open() {
        Build();
        Begin();
    }
    /// Presses "Play!" and lets the intro's countdown run into the gameplay.
    void PlayThroughIntro() {
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(game::MinigameManager::Instance->InGameplay());
    }
    bool Offered(game::IInteraction* interaction) {
        for (game::IInteraction* i : game::InteractionManager::Instance->Interactions())
            if (i == interaction) return true;
        return false;
    }

private:
    std::string _scene;
};

}  // namespace minigametest
