#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameManager.h"
#include "minigames/mower/Mole.h"
#include "minigames/mower/MoleStates.h"
#include "minigames/mower/Mower.h"
#include "minigames/mower/TobbinsMower.h"
#include "minigames/mower/TobbinsMowerPrankelController.h"
#include "minigames/paint_mask/PaintManager.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {

/// The shipped mower scene, loaded as a door would load it, with the game root and the UI root
/// over it. The first Step starts everything (the run opens its tutorial once the lawn is
/// measured).
class MowerTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager"};

    MowerTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(35); }

    /// Loads the scene and the roots; fields may be changed before the first Step.
    void Build() { BuildScene("Mower"); }
    void Open() {
        Build();
        Begin();
    }
    /// Presses "Play!" and lets the intro's countdown run into the gameplay.
    void PlayThroughIntro() {
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(Manager().InGameplay());
    }
    void OpenAndPlay() {
        Open();
        PlayThroughIntro();
    }
    /// Ends the gameplay as the clock would and lets the results come up.
    void FinishRun() {
        Manager().Gameover = true;
        Step(2);
    }

    game::TobbinsMower& Manager() { return *engine::FindObjectOfType<game::TobbinsMower>(true); }
    game::Mower& TheMower() { return *Manager().GetMower(); }
    game::Paintable& Lawn() { return *Manager().MainPaintTarget(); }
    game::PaintManager& Paint() { return *game::PaintManager::instance(); }
    game::Mole& MoleAt(int index) { return *engine::FindObjectsOfType<game::Mole>(true).at(static_cast<size_t>(index)); }
    game::TobbinsMowerPrankelController& Prankel(const std::string& name) {
        for (auto* prankel : engine::FindObjectsOfType<game::TobbinsMowerPrankelController>(true)) {
            if (prankel->gameObject()->name() == name) return *prankel;
        }
        ADD_FAILURE() << "no Prankel " << name;
        return *engine::FindObjectOfType<game::TobbinsMowerPrankelController>(true);
    }

    engine::Animator* ThePlayerAnimator() { return TheMower().gameObject()->GetComponent<engine::Animator>(); }
    /// Puts the mower somewhere at once, its agent following.
    void PlaceMower(const glm::vec3& at) { TheMower().Place(at); }
    static glm::vec3 Where(const engine::Component& c) { return c.transform()->position(); }

    /// Writes the lawn's mask so that the given whole percent of what counted at the start is
    /// mowed (the rest shows the base colour).
    void SetMowed(int percent) {
        engine::Texture& mask = *Lawn().getMask();
        const int whole = static_cast<int>(Paint().MaxPaint());
        const int unmowed = whole - whole * percent / 100;
        std::span<uint8_t> pixels = mask.MutablePixels();
        std::fill(pixels.begin(), pixels.end(), uint8_t{0});
        std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(unmowed) * 4, uint8_t{255});
        mask.MarkRowsChanged(0, mask.height());
    }
};

}  // namespace minigametest
