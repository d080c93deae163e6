/*
 * Takes whole runs from the tutorial to the results, a replay or an exit, and checks the events,
 * flags, analytics and scores on the way. Open loads and starts everything; tests that must change
 * the scene before the first step call Build, make the change and then call Begin. Runs are ended
 * by their timer, the back key or the game-over flag, and the run's flags are written after the
 * completion event. From then on scores are ignored until a replay initialises the run again.
 */
#include "MinigameFixture.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "core/game/GameManager.h"
#include "engine/ui/Button.h"
#include "flow/minigame/MinigameCleanUpItem.h"
#include "support/ContentSnippet.h"
#include "flow/episode/EpisodeManager.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace engine;

namespace game {
namespace {

class MinigameRunTest : public flowtest::MinigameTest {
protected:
    /// The run's events, in order, as short names.
    std::vector<std::string> events;
    // Keeps the listeners alive for the whole test.
    std::vector<engine::Subscription> subs;

    // Must be called before the run starts, because the first tutorial event is raised while the
    // scene opens.
    void Listen() {
        subs.push_back(MinigameManager::OnTutorial.Subscribe([this] { events.push_back("tutorial"); }));
        subs.push_back(MinigameManager::OnIntro.Subscribe([this] { events.push_back("intro"); }));
        subs.push_back(MinigameManager::OnGameplay.Subscribe([this] { events.push_back("gameplay"); }));
        subs.push_back(MinigameManager::OnComplete.Subscribe([this] { events.push_back("complete"); }));
    }
    // Names of the interactions sent to analytics, oldest first, so that a test can check their
    // order as well as their number.
    std::vector<std::string> Interactions() const {
        std::vector<std::string> sent;
        for (const auto& params : analytics->Sent("interaction_event")) sent.push_back(params.value("interaction", ""));
        return sent;
    }
    int Count(const std::vector<std::string>& list, const std::string& what) {
        return static_cast<int>(std::count(list.begin(), list.end(), what));
    }
    bool EngagementSaid(const std::string& name) {
        for (const auto& call : engagement->Calls()) {
            if (call.call == "logCustomEvent" && call.fields.value("name", "") == name) return true;
        }
        return false;
    }
    void EndRun() {
        // The flag alone does not end the run; the step after it does, and it also writes the
        // run's flags.
        Manager().Gameover = true;
        Step();
    }
    void Back() {
        driver.Back();
        // Gives the press time to be handled before the caller checks what it did.
        Step(2);
    }
};

TEST_F(MinigameRunTest, WithAnIntroTheRunGoesTutorialIntroGameplayCompleteAndReplayStartsAtTheIntro) {
    Listen();
    Open();
    EXPECT_EQ(events, (std::vector<std::string>{"tutorial"}));
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView")) << "the HUD bound before the manager's first Init";
    EXPECT_EQ(Text("UI MANAGER/Canvas/TutorialView/Action/Label"), "Play!");

    ASSERT_TRUE(driver.PressText("Play!"));
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"tutorial", "intro"}));
    EXPECT_EQ(State(), "MinigameIntroState");
    EXPECT_TRUE(EngagementSaid("Minigame Played"));
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("MinigameCountdown"));
    EXPECT_FALSE(Visible("TutorialView")) << "Play! starts the run; the intro switches the screen";
    // With the two steps and the 0.5 s before it, this passes the intro's 4.5 s.
    StepSeconds(4.1);
    EXPECT_EQ(events, (std::vector<std::string>{"tutorial", "intro", "gameplay"})) << "the countdown ends the intro";
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("MinigameGameplay"));
    EXPECT_TRUE(Visible("PlayerControls")) << "the player's buttons come with the gameplay";
    EXPECT_FALSE(Visible("ZoneHud")) << "the zone's own HUD stays down during a run";

    // Together with the 0.5 s above, this is longer than the run's 10 s.
    StepSeconds(10.0);
    EXPECT_EQ(events.back(), "complete") << "the 10 s timer ends the run";
    EXPECT_EQ(Interactions(), (std::vector<std::string>{"mini game start", "mini game complete"}));
    StepSeconds(4.0);
    EXPECT_TRUE(Visible("MinigameComplete"));

    events.clear();
    ASSERT_TRUE(driver.PressText("Replay"));
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"intro"})) << "no tutorial again";
    // The total and the timer are back at zero as the intro begins, before gameplay is reached.
    EXPECT_EQ(Manager().TotalScore(), 0);
    EXPECT_FLOAT_EQ(Manager().GameTimer()->Elapsed(), 0.0f);
}

TEST_F(MinigameRunTest, WithoutAnIntroPlayGoesStraightToGameplaySendingNoStartAndReplaySkipsTheTutorial) {
    Listen();
    Build();
    // Cleared before Begin, so the manager has no intro from its first step on.
    Manager().SetIntroTimeline(nullptr);
    Begin();
    StepSeconds(0.5);
    ASSERT_TRUE(driver.PressText("Play!"));
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"tutorial", "gameplay"}));
    EXPECT_TRUE(Manager().InGameplay());
    EndRun();
    events.clear();
    Manager().ReplayGame();
    // Checked without a step: with no intro a replay enters gameplay inside the call.
    EXPECT_EQ(events, (std::vector<std::string>{"gameplay"}));
    // The start interaction and the "Minigame Played" event belong to the intro, so a run without
    // one sends neither.
    EXPECT_EQ(Count(Interactions(), "mini game start"), 0);
    EXPECT_FALSE(EngagementSaid("Minigame Played"));
    EXPECT_EQ(Interactions(), (std::vector<std::string>{"mini game complete", "mini game replay"}));
}

// --- scoring ---

struct ScoreStep {
    int points;
    StreakType streak;
};
struct ScoreCase {
    const char* name;
    std::vector<ScoreStep> steps;
    std::vector<std::string> popUps;  // kind and points of each pop-up
    int total;
};

// Turns a kind into a word, so that a failed comparison of pop-ups can be read.
std::string Kind(ScoreType type) {
    switch (type) {
        case ScoreType::Add: return "add";
        case ScoreType::Subtract: return "subtract";
        case ScoreType::Bonus: return "bonus";
    }
    return "?";
}

// A step is counted before its points are worked out, so the third Add already sees a streak of 3:
// 10 + 10 + 2 x 10 = 40. A Lost score clears the streak first, so its 5 points stay 5 and the
// total is 45. A score of 0 is not a gain and is shown as "subtract", but it still moves the
// streak on.
TEST_F(MinigameRunTest, ScoresFollowTheStreakRules) {
    const StreakType A = StreakType::Add, N = StreakType::None, L = StreakType::Lost;
    const std::vector<ScoreCase> cases = {
        {"the third Add is the first doubled", {{10, A}, {10, A}, {10, A}}, {"add 10", "add 10", "bonus 20"}, 40},
        {"an Add of 0 counts as a streak step", {{10, A}, {0, A}, {10, A}}, {"add 10", "subtract 0", "bonus 20"}, 30},
        {"during a streak a None score is doubled", {{10, A}, {10, A}, {10, A}, {5, N}}, {"add 10", "add 10", "bonus 20", "bonus 10"}, 50},
        {"a Lost score ends the streak first", {{10, A}, {10, A}, {10, A}, {5, L}}, {"add 10", "add 10", "bonus 20", "add 5"}, 45},
        {"a loss is never doubled", {{10, A}, {10, A}, {10, A}, {-5, N}}, {"add 10", "add 10", "bonus 20", "subtract -5"}, 35},
        {"the total stops at 0", {{3, N}, {-10, N}}, {"add 3", "subtract -10"}, 0},
    };
    Open();
    Manager().PlayGame();
    // With no intro to wait for, the Init calls below can go straight into gameplay.
    Manager().SetIntroTimeline(nullptr);
    for (const ScoreCase& c : cases) {
        // Has to be set before Init, which otherwise starts at the tutorial. Init also clears the
        // score and the streak, so no case inherits from the one before.
        Manager().Replay = true;
        Manager().Init();
        ASSERT_TRUE(Manager().InGameplay());
        std::vector<std::string> popUps;
        auto sub = MinigameManager::OnShowScore.Subscribe([&](ScoreType kind, int points, Transform*, StreakType, float) {
            popUps.push_back(Kind(kind) + " " + std::to_string(points));
        });
        // No time passes between the scores, so the streak timer cannot run out and spoil a case.
        for (const ScoreStep& s : c.steps) Manager().AddScore(s.points, Manager().transform(), s.streak, 1.0f);
        EXPECT_EQ(popUps, c.popUps) << c.name;
        EXPECT_EQ(Manager().TotalScore(), c.total) << c.name;
    }
}

TEST_F(MinigameRunTest, AwardsComeFromThePointTableAndLossesAreTakenOffWhateverTheirSign) {
    Open();
    std::vector<int> changes;
    auto sub = MinigameManager::OnScoreAdded.Subscribe([&](int, int change) { changes.push_back(change); });
    // The major loss is stored as -50 here and as 50 further down; both must take 50 off.
    testsupport::SetFields(Manager(), {{"Points", {{"Add", {{"Minor", 10}, {"Major", 25}}}, {"Minus", {{"Minor", 5}, {"Major", -50}}}}}});
    Manager().AddScore(AwardPoints::AddMajor, nullptr, StreakType::None, 1.0f);
    Manager().AddScore(AwardPoints::AddMinor, nullptr, StreakType::None, 1.0f);
    Manager().AddScore(AwardPoints::MinusMajor, nullptr, StreakType::None, 1.0f);
    testsupport::SetFields(Manager(), {{"Points", {{"Minus", {{"Minor", 5}, {"Major", 50}}}}}});
    Manager().AddScore(AwardPoints::MinusMajor, nullptr, StreakType::None, 1.0f);
    Manager().AddScore(AwardPoints::MinusMinor, nullptr, StreakType::None, 1.0f);
    // The change reported is the whole award, even when the total cannot fall that far: the first
    // loss says -50 though the total only drops from 35 to 0.
    EXPECT_EQ(changes, (std::vector<int>{25, 10, -50, -50, -5}));
    EXPECT_EQ(Manager().TotalScore(), 0) << "35 less 105, held at 0";
}

TEST_F(MinigameRunTest, AStreakIsLostOneFrameAfterItsTimerRunsOutWithAZeroPopUpAtThePlayer) {
    Build();
    testsupport::SetFields(*Manager().GameTimer(), {{"_timerLength", 60.0}});  // outlasts the streak
    Begin();
    PlayThroughIntro();
    std::vector<std::string> seen;
    // The argument tells whether there was a streak to lose, which separates a real loss from a
    // plain reset.
    auto reset = MinigameManager::OnStreakReset.Subscribe([&](bool had) { seen.push_back(had ? "lost" : "reset"); });
    auto pop = MinigameManager::OnShowScore.Subscribe([&](ScoreType kind, int points, Transform* at, StreakType streak, float) {
        // Leaves out the pop-up of the tap itself, so only what the loss causes is recorded.
        if (streak == StreakType::Lost)
            seen.push_back(Kind(kind) + " " + std::to_string(points) + (at == Manager().Player()->transform() ? " at player" : ""));
    });
    Tap();
    // The ticks that bring 10 s down to 0 or below, one frame time at a time.
    int ticks = 0;
    // Repeats the subtraction instead of dividing 10 by the frame time, because rounding in the
    // float could make the two differ by a tick and this test depends on the exact frame.
    for (float left = 10.0f; left > 0.0f; left -= kFrame) ++ticks;
    Step(ticks);
    EXPECT_TRUE(seen.empty()) << "the timer has only just run out";
    // The step after the timer reaches zero is the one that drops the streak.
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"lost", "subtract 0 at player"}));
    EXPECT_EQ(Manager().Streak(), 0);
}

TEST_F(MinigameRunTest, PausingHoldsTheRunTimerAndTheStreakTimerAndTheBackKeyThenDoesNothing) {
    Open();
    PlayThroughIntro();
    Tap();
    StepSeconds(2.0);
    // Both timers are read after 2 s of play, so a reset would show as clearly as further running.
    const float run = Manager().GameTimer()->Elapsed();
    const float streak = Manager().StreakTimerProgress();
    Manager().PauseGame();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("MinigamePause"));
    Back();
    // Longer than what is left of the run and of the streak, so either would end here if its timer
    // still ran.
    StepSeconds(20.0);
    EXPECT_FLOAT_EQ(Manager().GameTimer()->Elapsed(), run);
    EXPECT_FLOAT_EQ(Manager().StreakTimerProgress(), streak);
    EXPECT_TRUE(Manager().InGameplay());
    Manager().ResumeGame();
    // A press kept from the pause would be acted on in these steps.
    Step(3);
    EXPECT_TRUE(Manager().InGameplay()) << "a back press while paused must not end the run on resume";
    EXPECT_GT(Manager().GameTimer()->Elapsed(), run);
}

TEST_F(MinigameRunTest, TheBackKeyEndsOnlyARunningGameplay) {
    Listen();
    Open();
    Back();  // the tutorial
    StepSeconds(0.5);
    ASSERT_TRUE(driver.PressText("Play!"));
    Step(5);
    Back();  // the intro
    StepSeconds(4.6);
    ASSERT_TRUE(Manager().InGameplay());
    // Gives a back press left over from the tutorial or the intro the chance to show itself.
    Step(5);
    EXPECT_TRUE(Manager().InGameplay()) << "the presses before the gameplay do not end it";
    EXPECT_EQ(IntFlag("ChallengesPlayed")->Value(), 0);
    Back();
    EXPECT_EQ(events.back(), "complete") << "in gameplay it ends the run as the timer would";
    // One count is shared by all challenges and the next belongs to this minigame; both go up for
    // a run ended by the back key.
    EXPECT_EQ(IntFlag("ChallengesPlayed")->Value(), 1);
    EXPECT_EQ(IntFlag("TapChallengePlays")->Value(), 1);
}

TEST_F(MinigameRunTest, TheRunsFlagsCountEveryPlayAndKeepOnlyBeatenBestsWhileQuestsAreOn) {
    Open();
    PlayThroughIntro();
    // Bests are kept only while quests are on, so without this the checks below would fail for
    // another reason.
    ASSERT_TRUE(BoolFlag("QuestsEnabled")->Value());
    int highWrites = 0;
    // Counts writes as well as values, since writing an equal best again would leave the value as
    // it was.
    auto sub = IntFlag("TapChallengeHighScore")->Changed.Subscribe([&] { ++highWrites; });
    auto runWith = [&](int taps) {
        for (int i = 0; i < taps; ++i) Tap();
        EndRun();
    };
    runWith(3);  // 10 + 10 + 20
    EXPECT_EQ(IntFlag("TapChallengeHighScore")->Value(), 40);
    EXPECT_EQ(IntFlag("TapChallengeBestStreak")->Value(), 3);
    EXPECT_EQ(highWrites, 1);

    // Two taps make 20, below the best of 40, and three make 40 again.
    for (int taps : {2, 3}) {  // lower, then equal: no write
        Manager().ReplayGame();
        StepSeconds(4.6);
        runWith(taps);
    }
    EXPECT_EQ(highWrites, 1);
    EXPECT_EQ(IntFlag("TapChallengeBestStreak")->Value(), 3);

    Manager().ReplayGame();
    StepSeconds(4.6);
    // Switched off during the run, before it ends. Six taps then make 10 + 10 + 4 x 20 = 100 with
    // a streak of 6, which would beat both bests.
    BoolFlag("QuestsEnabled")->Set(false);
    runWith(6);
    EXPECT_EQ(IntFlag("TapChallengeHighScore")->Value(), 40) << "with quests off the best score is not kept";
    EXPECT_EQ(IntFlag("TapChallengeBestStreak")->Value(), 3);
    // The runs of 3, 2, 3 and 6 taps all count as plays, whatever the quests say.
    EXPECT_EQ(IntFlag("TapChallengePlays")->Value(), 4);
    EXPECT_EQ(IntFlag("ChallengesPlayed")->Value(), 4);
}

TEST_F(MinigameRunTest, OnCompleteIsHeardBeforeTheRunsFlagsAreWritten) {
    Open();
    PlayThroughIntro();
    // Starts at -1 so that a listener that was never called is not taken for one that saw 0 plays.
    int playsSeen = -1;
    auto sub = MinigameManager::OnComplete.Subscribe([&] { playsSeen = IntFlag("TapChallengePlays")->Value(); });
    EndRun();
    EXPECT_EQ(playsSeen, 0);
    EXPECT_EQ(IntFlag("TapChallengePlays")->Value(), 1);
}

// --- scoring after the run ---

struct LateScore {
    const char* name;
    std::function<void(MinigameManager&)> score;
};

/// Lets the log's captures see debug lines while it lives (the console keeps its own level).
struct DebugLines {
    DebugLines() { Log::SetLevel(spdlog::level::debug); }
    // The level is shared by the whole log, so it is put back to info when the scope ends, even if
    // the test returns early.
    ~DebugLines() { Log::SetLevel(spdlog::level::info); }
};

TEST_F(MinigameRunTest, AScoreAfterTheRunsFlagsAreWrittenChangesNeitherTheRunNorItsResults) {
    const std::vector<LateScore> cases = {
        {"a plain score (F8)", [](MinigameManager& m) { m.AddScore(500); }},
        {"a late landing", [](MinigameManager& m) { m.AddScore(50, m.transform(), StreakType::Add, 1.0f); }},
        {"a penalty", [](MinigameManager& m) { m.AddScore(AwardPoints::MinusMinor, m.transform(), StreakType::Lost, 1.0f); }},
        {"a streak step", [](MinigameManager& m) { m.IncrementStreak(); }},
        {"a streak reset", [](MinigameManager& m) { m.StreakReset(); }},
    };
    Open();
    PlayThroughIntro();
    for (const LateScore& c : cases) {
        SCOPED_TRACE(c.name);
        // Two taps give a total of 20 and a streak of 2, so an added score, a penalty or a reset
        // would each be visible.
        Tap();
        Tap();
        ASSERT_TRUE(StepUntil([&] { return !Manager().InGameplay(); })) << "the run's time runs out";
        // Lets the end of the run settle before the totals are noted for comparison.
        StepSeconds(0.1);
        const int total = Manager().TotalScore();
        const int streak = Manager().Streak();
        const int best = IntFlag("TapChallengeHighScore")->Value();
        int heard = 0;
        // Subscribed only after the run has ended, so the two taps are not counted.
        std::vector<engine::Subscription> listen;
        listen.push_back(MinigameManager::OnScoreAdded.Subscribe([&](int, int) { ++heard; }));
        listen.push_back(MinigameManager::OnShowScore.Subscribe([&](ScoreType, int, Transform*, StreakType, float) { ++heard; }));
        listen.push_back(MinigameManager::OnStreakExtended.Subscribe([&](int) { ++heard; }));
        listen.push_back(MinigameManager::OnStreakReset.Subscribe([&](bool) { ++heard; }));
        DebugLines debug;
        LogCapture log;
        c.score(Manager());
        // Called twice to show that the second late score adds no second log line.
        c.score(Manager());
        EXPECT_EQ(Manager().TotalScore(), total);
        EXPECT_EQ(Manager().Streak(), streak);
        EXPECT_EQ(heard, 0) << "no pop-up, counter or streak badge moves";
        EXPECT_EQ(log.Count("after its run's flags were written"), 1u) << "logged once";
        EXPECT_TRUE(log.Contains("after its run's flags were written", spdlog::level::debug));
        // Runs the results to the end, which would expose a late score added to the count or saved
        // as a best.
        StepSeconds(8.0);
        EXPECT_EQ(IntFlag("TapChallengeHighScore")->Value(), best);
        EXPECT_EQ(Text("MinigameHud/Results/FinalScore"), std::to_string(total)) << "the results count what was saved";
        // Opens scoring again for the next case. The next late score must be logged once more, so
        // the single log line is per run.
        Manager().ReplayGame();
        StepSeconds(4.6);
        ASSERT_TRUE(Manager().InGameplay());
    }
}

TEST_F(MinigameRunTest, ScoresFromOnCompleteCountAndAReplaysIntroAndGameplayScoreAgain) {
    Open();
    PlayThroughIntro();
    auto bonus = MinigameManager::OnComplete.Subscribe([&] { Manager().AddScore(5); });
    Tap();
    EndRun();
    // The tap's 10 and the listener's 5, not doubled because the streak is only 1.
    EXPECT_EQ(Manager().TotalScore(), 15) << "a completion listener runs before the flags";
    EXPECT_EQ(IntFlag("TapChallengeHighScore")->Value(), 15);
    // Drops the listener so that it cannot add to the following run.
    bonus.Reset();
    // The flags are written by now, so these 100 points are ignored.
    Manager().AddScore(100);
    EXPECT_EQ(Manager().TotalScore(), 15);

    // The mower's intro scores 0 so that its listeners see the reset.
    std::vector<std::pair<int, int>> added;
    auto heard = MinigameManager::OnScoreAdded.Subscribe([&](int total, int change) { added.emplace_back(total, change); });
    // Scores during the intro itself, to show that scoring is open again before gameplay starts.
    auto intro = MinigameManager::OnIntro.Subscribe([&] { Manager().AddScore(0); });
    Manager().ReplayGame();
    // Both pairs are there as soon as ReplayGame returns, with no step needed.
    EXPECT_EQ(added, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}})) << "Init's reset, then the intro's";
    StepSeconds(4.6);
    ASSERT_TRUE(Manager().InGameplay());
    Tap();
    EXPECT_EQ(Manager().TotalScore(), 10);
    EXPECT_EQ(Manager().Streak(), 1);
}

// --- leaving ---

TEST_F(MinigameRunTest, QuittingLeavesOnceWithoutFlagsAndNothingOfTheRunMovesAfterwards) {
    Listen();
    Open();
    PlayThroughIntro();
    Tap();
    ASSERT_TRUE(driver.Press("MinigameHud/Gameplay/PauseButton"));
    StepSeconds(0.5);
    ASSERT_TRUE(driver.Press("MinigameHud/Pause/Quit"));
    StepSeconds(0.5);
    ASSERT_TRUE(Visible("MinigameQuit"));
    ASSERT_TRUE(driver.CanPress("MinigameHud/QuitConfirm/Yes"));
    engine::Button* yes = driver.Find("MinigameHud/QuitConfirm/Yes")->GetComponent<engine::Button>();
    // Invoked directly so that both clicks reach the button's listeners, even if the first one has
    // already changed the screen.
    yes->onClick.Invoke();
    yes->onClick.Invoke();  // a double tap
    EXPECT_TRUE(Manager().Leaving());
    // The back key and the game-over flag would each end a running gameplay; once the manager is
    // leaving, neither may.
    Back();
    Manager().Gameover = true;
    Step(3);
    EXPECT_EQ(Count(events, "complete"), 0) << "the run being left never completes";
    EXPECT_EQ(IntFlag("ChallengesPlayed")->Value(), 0);
    // Quitting sends both an exit and a done click, each once in spite of the double tap.
    EXPECT_EQ(Count(Interactions(), "mini game exit"), 1);
    EXPECT_EQ(Count(Interactions(), "mini game done click"), 1);
    EXPECT_TRUE(SceneTransitionManager::Instance->Loading());
}

TEST_F(MinigameRunTest, DoneAndReplayActOncePerResults) {
    Open();
    PlayThroughIntro();
    EndRun();
    StepSeconds(5.0);
    ASSERT_TRUE(Visible("MinigameComplete"));
    engine::Button* done = driver.Find("MinigameHud/Results/Done")->GetComponent<engine::Button>();
    engine::Button* replay = driver.Find("MinigameHud/Results/Replay")->GetComponent<engine::Button>();
    replay->onClick.Invoke();
    replay->onClick.Invoke();
    // The replay came first and uses up these results, so a done click after it does nothing.
    done->onClick.Invoke();
    EXPECT_EQ(Count(Interactions(), "mini game replay"), 1);
    EXPECT_EQ(Count(Interactions(), "mini game done click"), 0);

    StepSeconds(4.6);
    EndRun();
    StepSeconds(5.0);
    // The same button object as before: new results make it work again, for one click.
    done->onClick.Invoke();
    done->onClick.Invoke();
    EXPECT_EQ(Count(Interactions(), "mini game done click"), 1) << "the next results open the buttons again, once";
}

TEST_F(MinigameRunTest, WithNoManagerInTheSceneTheHudSaysSoAndTheChallengeButtonSendsAScoreOfZero) {
    // Capturing starts before Begin because the HUD reports the missing manager while it starts.
    LogCapture log;
    Build();
    Object::Destroy(Manager().gameObject());
    // The static instance is cleared along with the object, so the HUD cannot find the manager by
    // that way either.
    MinigameManager::Instance.Reset();
    Begin();
    EXPECT_TRUE(log.Contains("Missinig Minigame Manager in scene", spdlog::level::err));
    driver.Find("MinigameHud/Results/Challenges")->GetComponent<engine::Button>()->onClick.Invoke();
    auto sent = analytics->Sent("interaction_event");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().value("interaction", ""), "challenge status bar click");
    // Analytics leaves the field out for 0 instead of sending a zero.
    EXPECT_FALSE(sent.back().contains("final_score")) << "a score of 0 goes without one";
}

TEST_F(MinigameRunTest, AHudPlacedAfterTheManagerStillHearsTheFirstTutorial) {
    // No scene description names this scene, so the test makes one before building it.
    testsupport::SetFields(*Engine().content().CreateAsset<SceneInfo>("HudLast", {"default"}),
                           {{"SceneType", 1}, {"Scene", "TapChallengeHudLast"}, {"_displayName", "Hud Last"}});
    Build("TapChallengeHudLast");
    Begin();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    EXPECT_TRUE(driver.PressText("Play!"));
}

TEST_F(MinigameRunTest, TheResultsTableauReplacesThePlayerAndTheRunsLeftoversUntilAReplay) {
    Open();
    PlayThroughIntro();
    // Stands for something a run leaves lying about; it must be gone once the tableau shows.
    testsupport::BuildWith<MinigameCleanUpItem>("Litter");
    EndRun();
    StepSeconds(3.5);
    EXPECT_EQ(engine::FindObjectOfType<MinigameCleanUpItem>(), nullptr);
    EXPECT_FALSE(Manager().Player()->gameObject()->activeSelf());
    EXPECT_TRUE(driver.IsActive("Tableau"));
    Manager().ReplayGame();
    // Checked without a step: the replay swaps the tableau back for the player inside the call.
    EXPECT_TRUE(Manager().Player()->gameObject()->activeSelf());
    EXPECT_FALSE(driver.IsActive("Tableau"));
}

TEST_F(MinigameRunTest, InGameSelectModeDoneLeavesTheEpisodeModeEvenWithNoEpisode) {
    Open();
    // No episode is started here, so finishing depends on the mode alone.
    GameManager::Instance->SetToggleGameSelect();
    int finished = 0;
    EpisodeManager::Instance->EpisodeFinish.AddListener([&] { ++finished; });
    Manager().Complete();
    // The finish event is raised during Complete, while the change of scene needs the steps that
    // follow.
    EXPECT_EQ(finished, 1);
    Step(2);
    EXPECT_EQ(SceneTransitionManager::Instance->CurrentSceneInfo()->name(), "CityZone");
}

TEST_F(MinigameRunTest, TheFixtureMinigamesContentIsSound) {
    // A fault in the fixture's content shows here by itself, apart from the run tests that depend
    // on it.
    EXPECT_EQ(Engine().content().Validate(), 0);
}

}  // namespace
}  // namespace game
