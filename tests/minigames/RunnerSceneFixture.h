#pragma once

#include "engine/core/Find.h"
#include "engine/util/Random.h"
#include "flow/kits/runner/RunnerSection.h"
#include "support/MinigameSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {

/// A shipped runner scene, loaded as its door loads it, with a seeded draw of its sections.
/// M is the scene's manager, with a Track() of the runner kit.
template <class M>
class RunnerSceneTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager"};

    RunnerSceneTest(std::string scene, unsigned seed)
        : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers), _scene(std::move(scene)) {
        engine::Random::Seed(seed);
    }

    void Open() {
        BuildScene(_scene);
        Begin();
    }
    /// Open, "Play!" and the intro's countdown into the gameplay.
    void OpenAndPlay() {
        Open();
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(Manager().InGameplay());
    }

    M& Manager() { return *engine::FindObjectOfType<M>(); }
    game::RunnerSection* Section(int index) { return Manager().Track().Sections().at(index).Get(); }
    /// Where the live sections stand along z, in track order.
    std::vector<float> TrackZ() {
        std::vector<float> z;
        for (const auto& ref : Manager().Track().Sections()) z.push_back(ref ? ref->transform()->position().z : -1.0f);
        return z;
    }

private:
    std::string _scene;
};

}  // namespace minigametest
