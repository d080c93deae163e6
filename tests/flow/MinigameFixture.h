#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "flow/minigame/BaseMinigameViewController.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "flow/ui/ViewConfig.h"
#include "support/MinigameSceneFixture.h"
#include "world/sandbox/TapMinigameManager.h"

#include <string>
#include <vector>

namespace flowtest {

/// The fixture minigame of tests/fixtures/minigame (over the shipped content): its scene
/// "TapChallenge" loaded first, as a scene is, then the game root and the UI root. The run
/// starts at the first Step. Its manager scores 10 a tap, its tiers are 30, 60 and 100, its run
/// lasts 10 s and its intro 4.5 s (the HUD's countdown); the quests are on once the player has
/// stood in the scene for a physics step.
class MinigameTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "AudioManager", "EpisodeManager",
        "InteractionManager"};

    MinigameTest() : MinigameSceneTest(testsupport::FixtureContent("minigame"), kManagers) {}

    /// Loads the scene and the roots; nothing has started yet.
    void Build(const std::string& scene = "TapChallenge") { BuildScene(scene); }
    void Open() {
        Build();
        Begin();
    }

    game::TapMinigameManager& Manager() { return *engine::FindObjectOfType<game::TapMinigameManager>(); }
    game::BaseMinigameViewController& Hud() { return *engine::FindObjectOfType<game::BaseMinigameViewController>(); }
    std::string Text(const std::string& path) { return driver.Text(path); }
    /// The run's state by its type name ("MinigameGameplayState"), empty before Init.
    std::string State() {
        auto* machine = Manager().RunMachine();
        return machine && machine->CurrentState() ? machine->CurrentState()->ToString() : std::string();
    }

    /// Presses "Play!" on the tutorial and lets the intro's countdown run out.
    void PlayThroughIntro() {
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.6);
        ASSERT_TRUE(Manager().InGameplay()) << State();
    }
    /// One tap on the action button's scoring.
    void Tap() { Manager().Tap()->Action(); }
    /// Lets the run's 10 s end and the results count up.
    void FinishRun() {
        StepSeconds(10.1);
        StepSeconds(6.0);
    }
    int CoinsEarned() { return IntFlag("Coins")->Value(); }
};

}  // namespace flowtest
