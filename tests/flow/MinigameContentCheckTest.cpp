/*
 * Takes one needed thing at a time out of a complete minigame and checks that the content check
 * answers with exactly the matching line. The manager's own checks run on the open scene, while
 * the shared runner takes scenes by name from the content store. Reloading restores the scene's
 * objects, but an edited scene description outlives the reload and has to be put back by hand.
 */
#include "MinigameFixture.h"

#include "flow/minigame/MinigameContentCheck.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using Lines = std::vector<std::string>;

class MinigameContentCheckTest : public flowtest::MinigameTest {
protected:
    SceneInfo* Description() { return Asset<SceneInfo>("scenes/TapChallenge"); }
    /// The fixture minigame's scene as authored, loaded afresh.
    void Reload() {
        Engine().scenes().LoadSceneNow("TapChallenge");
        Step();
    }
};

struct Lack {
    const char* name;
    // Runs after the reload, so it looks its objects up when called; a pointer taken earlier would
    // belong to the unloaded scene.
    std::function<void()> spoil;
    const char* line;
};

TEST_F(MinigameContentCheckTest, EachThingARunNeedsIsNamedOnItsOwn) {
    const std::string where = "Minigame manager 'TapChallenge': ";
    // The two timer cases differ: one clears the manager's field and leaves the component, the
    // other destroys the component itself.
    const std::vector<Lack> lacks = {
        {"the player", [this] { testsupport::SetFields(Manager(), {{"Player", nullptr}}); }, "the player is not set"},
        {"the run timer", [this] { testsupport::SetFields(Manager(), {{"_gameTimer", nullptr}}); },
         "the run timer (_gameTimer) is not set"},
        {"the timer on the manager's object", [this] { engine::Object::Destroy(Manager().GameTimer()); },
         "no GameTimer on the manager's object"},
        {"the exit door", [this] { testsupport::SetFields(Manager(), {{"_sceneTransition", nullptr}}); },
         "no exit door (_sceneTransition)"},
        {"the exit door's target",
         [] {
             auto* door = engine::FindObjectOfType<SceneTransitionTrigger>();
             // The door stays and only its target list is emptied, so the answer names the target
             // and not a missing door.
             testsupport::SetFields(*door, {{"TargetSceneInfos", nlohmann::json::array()}});
         },
         "the exit door 'ExitDoor' has no target"},
        {"the HUD", [this] { engine::Object::Destroy(Hud().gameObject()); }, "no BaseMinigameViewController in the scene"},
        {"a minigame's kind", [this] { testsupport::SetFields(*Description(), {{"SceneType", "Zone"}}); },
         "the scene 'TapChallenge' is not of kind Minigame or Punishment"},
        {"three reward targets", [this] { testsupport::SetFields(*Description(), {{"RewardTargets", nullptr}}); },
         "the scene 'TapChallenge' has fewer than three reward targets"},
    };
    Open();
    // Shows first that the list starts empty, so a line found below comes from the spoiling.
    EXPECT_EQ(Manager().ContentProblems(Description()), Lines{}) << "the fixture minigame is complete";
    for (const Lack& lack : lacks) {
        SCOPED_TRACE(lack.name);
        Reload();
        lack.spoil();
        // Compared as a whole list, so a spoil that brings up a second problem fails too.
        EXPECT_EQ(Manager().ContentProblems(Description()), Lines{where + lack.line});
        // Both asset fields are restored whichever case ran; otherwise the reward targets cleared
        // by one case would add a line to the next.
        testsupport::SetFields(*Description(), {{"SceneType", "Minigame"}, {"RewardTargets", "rewards/TapChallengeTargets"}});
    }
}

TEST_F(MinigameContentCheckTest, AScenesDescriptionIsOnlyReadWhenGivenAndASceneLeftThroughTheEpisodeNeedsNoDoor) {
    Open();
    testsupport::SetFields(*Description(), {{"RewardTargets", nullptr}});
    // The reward targets were just cleared, yet no line appears, because without a description
    // there is nothing to read them from.
    EXPECT_EQ(Manager().ContentProblems(nullptr), Lines{});
    testsupport::SetFields(Manager(), {{"_sceneTransition", nullptr}});
    EXPECT_EQ(Manager().CommonContentProblems(nullptr, "Ferry manager", MinigameManager::SceneExit::EpisodeFlowOnly), Lines{});
    // Leaving out the exit argument makes the door required again. The given label takes the place
    // of "Minigame manager" at the head of the line.
    EXPECT_EQ(Manager().CommonContentProblems(nullptr, "Ferry manager"),
              Lines{"Ferry manager 'TapChallenge': no exit door (_sceneTransition)"});
}

TEST_F(MinigameContentCheckTest, TheSharedRunnerReadsEveryBuildListSceneOfOneMinigameWithoutWakingIt) {
    engine::LogCapture log;
    const Lines expected = {"Scene 'TapChallengeHudLast': no scene description names the tap challenge scene"};
    EXPECT_EQ(MinigameContentCheck::Run<TapMinigameManager>(Engine().content(), "tap challenge"), expected)
        << "the hide-and-seek scene holds no tap challenge";
    EXPECT_TRUE(log.Contains(expected[0], spdlog::level::err));
    EXPECT_EQ(MinigameContentCheck::RunScene<TapMinigameManager>(Engine().content(), "TapChallenge", "tap challenge"), Lines{});
    // A scene name that is not in the build list comes back as a problem line like any other.
    EXPECT_EQ(MinigameContentCheck::RunScene<TapMinigameManager>(Engine().content(), "Nowhere", "tap challenge"),
              Lines{"Scene 'Nowhere': the scene is not in the build list"});
}

}  // namespace
}  // namespace game
