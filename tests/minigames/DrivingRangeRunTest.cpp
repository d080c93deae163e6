/*
 * Plays the runner minigame in its shipped scene and checks its track, scoring, stuns, golfers and
 * content check. The player runs forward by itself over six sections; leaving one scores and
 * queues it for replacement at the front, and a golfer belongs to the section it stands on. Most
 * tests teleport the player to the spot that matters and step time, as positions and triggers only
 * catch up through steps. Tests of broken content change the manager after the scene is built but
 * before it begins.
 */
#include "engine/Log.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/UiInput.h"
#include "engine/util/Random.h"
#include "flow/hud/PlayerControlsView.h"
#include "world/input/MovementJoystick.h"
#include "flow/kits/runner/RunnerMovement.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/driving_range/DrivingRangeGolfer.h"
#include "minigames/driving_range/DrivingRangeManager.h"
#include "support/MinigameSceneFixture.h"
#include "support/SetFields.h"
#include "world/interaction/Shout.h"
#include "world/obstacles/Obstacle.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {
namespace {

using game::DrivingRangeGolfer;
using game::RunnerSection;

/// The shipped driving range, loaded as its door loads it, played into its gameplay.
class DrivingRangeTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager"};

    // The seed is fixed before any scene is built, so random choices come out the same on each
    // run.
    DrivingRangeTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(7); }

    void Open() {
        BuildScene("DrivingRange");
        Begin();
    }
    // A failed ASSERT in here leaves only this helper, not the test that called it; the test
    // carries on from there.
    void OpenAndPlay() {
        Open();
        StepSeconds(0.5);
        ASSERT_TRUE(driver.PressText("Play!"));
        StepSeconds(4.7);
        ASSERT_TRUE(Manager().InGameplay());
    }

    // Looked up on each call and not cached, so it also holds after a scene load; a scene must be
    // built first.
    game::DrivingRangeManager& Manager() { return *engine::FindObjectOfType<game::DrivingRangeManager>(); }
    game::Player& ThePlayer() { return *Manager().Player(); }
    game::RunnerMovement& Runner() { return *Manager().Runner(); }
    // Index 0 is the oldest section, nearest the start, and the numbers shift down when it is
    // recycled. An index out of range throws.
    RunnerSection* Section(int index) { return Manager().Track().Sections().at(index).Get(); }
    std::vector<float> TrackZ() {
        std::vector<float> z;
        // A section that is gone shows as -1, which matches no real position and so fails a
        // comparison instead of crashing.
        for (const auto& ref : Manager().Track().Sections()) z.push_back(ref ? ref->transform()->position().z : -1.0f);
        return z;
    }
    void Place(const glm::vec3& at) { ThePlayer().GetMovement()->Teleport(at, glm::quat(1, 0, 0, 0)); }
    /// Out of the first section and on into the second, past both of its ends.
    void LeaveFirstSection() {
        // Sections stand 30 apart from z 30, so this is the first one's own position and 50 is
        // nearer to the second at 60. The steps in between let the triggers see the player in
        // each.
        Place({0, 0, 30});
        StepSeconds(0.2);
        Place({0, 0, 50});
        StepSeconds(0.2);
    }
    DrivingRangeGolfer* GolferOf(RunnerSection* section) { return section->gameObject()->GetComponentInChildren<DrivingRangeGolfer>(); }
};

const std::vector<float> kFreshTrack = {30, 60, 90, 120, 150, 180};

TEST_F(DrivingRangeTest, TheShippedScenePlaysIntoItsGameplayOnATrackOfSixSections) {
    engine::LogCapture log;
    EXPECT_TRUE(game::MinigameContentCheck::RunScene<game::DrivingRangeManager>(Engine().content(), "DrivingRange", "driving range").empty());
    Open();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    EXPECT_EQ(TrackZ(), kFreshTrack);
    ASSERT_TRUE(driver.PressText("Play!"));
    StepSeconds(4.7);
    ASSERT_TRUE(Manager().InGameplay());
    EXPECT_TRUE(Visible("MinigameGameplay"));
    EXPECT_EQ(ThePlayer().GetMovement(), &Runner()) << "the runner mover stands in for the walking one";
    EXPECT_FALSE(Runner().Go) << "the manager's frame drives it";
    const float startZ = ThePlayer().transform()->position().z;
    StepSeconds(1.0);
    // No input is given, so the distance comes from the runner's own speed.
    EXPECT_GT(ThePlayer().transform()->position().z, startZ + 3.0f) << "it runs on its own";
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

TEST_F(DrivingRangeTest, TheOnScreenStickSteersTheRunnerUpToItsLaneEdge) {
    OpenAndPlay();
    game::PlayerControlsView* view = game::PlayerControlsView::Instance.Get();
    ASSERT_NE(view, nullptr);
    game::MovementJoystick* stick = view->Joystick();
    EXPECT_EQ(stick->Mover(), &Runner()) << "the stick drives the runner mover";
    engine::UiInput* input = engine::UiInput::Instance();
    input->PointerDown(stick->Centre(), 1);
    for (int i = 0; i < 240; ++i) {
        // Sent anew each frame to hold the stick fully to the right. 240 frames are more than
        // enough to reach the edge, so the upper bound tests the limit and not the time.
        input->PointerMove(stick->PointerFor({1.0f, 0.0f}), 1);
        Step();
    }
    input->PointerUp(stick->Centre(), 1);
    Step();
    const float x = ThePlayer().transform()->position().x;
    EXPECT_GT(x, 3.0f);
    EXPECT_LT(x, 5.5f) << "held at the lane's edge";
}

TEST_F(DrivingRangeTest, LeavingASectionScoresMinorWithoutAStreakAndItIsReplacedAtTheFrontFiveSecondsLater) {
    OpenAndPlay();
    // Starting from 1 shows a change either way, a reset to 0 as well as a step up to 2.
    Manager().SetStreak(1);
    LeaveFirstSection();
    EXPECT_EQ(Manager().TotalScore(), 50);
    EXPECT_EQ(Manager().Streak(), 1) << "no streak change";
    EXPECT_TRUE(Section(1)->IsActive());
    // The leave came up to 0.2 s before this wait, so about 4.7 s have passed here and about 5.3 s
    // after the next one: just before and just after the five seconds.
    StepSeconds(4.5);
    EXPECT_EQ(TrackZ().front(), 30.0f) << "still there before the five seconds";
    StepSeconds(0.6);
    // The section at 30 is gone and a new one stands 30 past the old front, at 210.
    EXPECT_EQ(TrackZ(), (std::vector<float>{60, 90, 120, 150, 180, 210}));
}

TEST_F(DrivingRangeTest, EveryShoutThatReachesAGolferScoresMajorAndLeavesItAlertFacingTheShouter) {
    OpenAndPlay();
    DrivingRangeGolfer* golfer = GolferOf(Section(0));
    ASSERT_NE(golfer, nullptr);
    const glm::vec3 at = golfer->transform()->position();
    // Puts the player on the golfer's own side of the lane and 2 units before it, within reach of
    // a shout.
    Place({at.x > 0 ? 4.0f : -4.0f, 0, at.z - 2.0f});
    game::Shout* shout = engine::FindObjectOfType<game::Shout>();
    StepSeconds(0.1);
    EXPECT_TRUE(Section(0)->IsActive());
    game::Character* body = golfer->gameObject()->GetComponent<game::Character>();
    EXPECT_TRUE(body->GetAnimator()->GetBool(DrivingRangeGolfer::kActionHold)) << "its section's arrival starts the swing";
    const int before = Manager().TotalScore();
    shout->Action();
    Step();
    EXPECT_EQ(Manager().TotalScore(), before + 200);
    EXPECT_TRUE(golfer->Scared());
    StepSeconds(1.2);
    shout->Action();
    Step();
    EXPECT_EQ(Manager().TotalScore(), before + 400) << "scared already, it scores again";
    EXPECT_EQ(Manager().Streak(), 2);
    StepSeconds(1.0);
    glm::vec3 toShouter = glm::normalize(shout->transform()->position() - golfer->transform()->position());
    glm::vec3 facing = golfer->transform()->forward();
    // The dot product of the two directions on the ground; above 0.9 means within about 26
    // degrees.
    EXPECT_GT(facing.x * toShouter.x + facing.z * toShouter.z, 0.9f) << "it turns to the shouter";
}

TEST_F(DrivingRangeTest, AStunCostsMinorAndTheStreakAndAStunDuringAStunCostsNothingMore) {
    OpenAndPlay();
    // Gives the stun something to take: 1000 less 100 leaves 900, and a second charge would show
    // as 800.
    Manager().AddScore(1000);
    Manager().SetStreak(3);
    int crashes = 0;
    auto sub = Runner().Crash.Subscribe([&] { ++crashes; });
    Runner().Stun(1.0f);
    Step();
    // Comes one step into a stun of a second, so it must crash again without costing again.
    Runner().Stun(1.0f);
    Step();
    EXPECT_EQ(Manager().TotalScore(), 900);
    EXPECT_EQ(Manager().Streak(), 0);
    EXPECT_EQ(crashes, 2) << "the second still crashes";
    const float z = ThePlayer().transform()->position().z;
    StepSeconds(0.5);
    EXPECT_NEAR(ThePlayer().transform()->position().z, z, 0.01f) << "stunned, it stands";
}

TEST_F(DrivingRangeTest, RunningIntoAnObstacleInTheLaneStunsOnce) {
    OpenAndPlay();
    game::Obstacle* obstacle = Section(0)->gameObject()->GetComponentInChildren<game::Obstacle>();
    ASSERT_NE(obstacle, nullptr);
    const glm::vec3 at = obstacle->transform()->position();
    Manager().AddScore(1000);
    // Only 3 units short, so the runner's own speed carries it into the obstacle within the
    // second.
    Place({at.x, 0, at.z - 3.0f});
    StepSeconds(1.0);
    EXPECT_TRUE(Runner().Stunned());
    EXPECT_EQ(Manager().TotalScore(), 900);
    StepSeconds(3.0);
    // Long after the stun is over, a trigger still on would have charged another 100.
    EXPECT_EQ(Manager().TotalScore(), 900) << "its trigger is off once it has stunned";
}

TEST_F(DrivingRangeTest, AReplayJustAfterLeavingASectionStartsOnSixFreshSections) {
    OpenAndPlay();
    LeaveFirstSection();
    StepSeconds(1.0);
    ASSERT_EQ(Manager().Track().PendingRecycles(), 1);
    Manager().ReplayGame();
    // Longer than the five-second wait, so a recycle left over from the old track would have come
    // due and moved the new one.
    StepSeconds(6.0);
    EXPECT_EQ(TrackZ(), kFreshTrack) << "the recycle pending at the replay is dropped with its section";
    EXPECT_EQ(Manager().Track().PendingRecycles(), 0);
    // None is active yet, because the player is back at the start, ahead of the first section.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Section(i)->IsActive()) << i;
}

struct ProblemCase {
    const char* name;
    // Written over the built manager; each row spoils one thing, so exactly one problem is
    // expected.
    nlohmann::json fields;
    const char* problem;
};

class DrivingRangeContentTest : public DrivingRangeTest, public testing::WithParamInterface<ProblemCase> {};

TEST_P(DrivingRangeContentTest, AnIncompleteRangeNamesWhatItLacks) {
    BuildScene("DrivingRange");
    testsupport::SetFields(Manager(), GetParam().fields);
    // Asked directly without beginning the run, and with no scene description, which adds no
    // problem of its own.
    std::vector<std::string> problems = Manager().ContentProblems(nullptr);
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_EQ(problems[0], std::string("Driving range manager 'DrivingRange': ") + GetParam().problem);
}

// UnknownTemplate keeps a good template in front of the bad one, so the check has to go through
// the whole list.
INSTANTIATE_TEST_SUITE_P(
    Lacks, DrivingRangeContentTest,
    testing::Values(
        ProblemCase{"NoTemplates", {{"_sectionPrefabs", nlohmann::json::array()}}, "no section templates (_sectionPrefabs is empty)"},
        ProblemCase{"UnknownTemplate", {{"_sectionPrefabs", {"DrivingRangeSection", "Nowhere"}}}, "the section template 'Nowhere' is no prefab"},
        ProblemCase{"NotASection", {{"_sectionPrefabs", {"Ball"}}}, "the section template 'Ball' has no RunnerSection on its root"},
        ProblemCase{"NoOutfitGoal", {{"_dressThePart", {{"Flag", nullptr}}}}, "the outfit goal (_dressThePart) has no flag or no outfit"},
        ProblemCase{"NoIntro", {{"IntroTimeline", nullptr}}, "no intro timeline"}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

}  // namespace
}  // namespace minigametest
