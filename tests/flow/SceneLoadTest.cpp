/*
 * Runs whole scene loads through the scene transition manager, frame by frame, and checks their
 * order, their timing in game time and the state left after success, refusal, failure or timeout.
 * Callbacks subscribed in Listen write into a shared list of steps through Note, RunLoad sets the
 * start time those entries are measured from, and Order and At read the list back. Listen
 * therefore comes before the load whose events matter, and the list keeps growing over several
 * loads unless a test clears it. A second, smaller fixture checks a loader component without
 * building the game root.
 */
#include "ShellFixture.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "support/ContentSnippet.h"
#include "flow/scenes/LoadingScreen.h"
#include "flow/scenes/SceneRefLoader.h"
#include "flow/scenes/SceneTransitionTrigger.h"
#include "support/SetFields.h"
#include "world/character/Movement.h"

#include "support/ServiceDoubles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace game {
namespace {

/// What happened during a load, when, in game time from the request.
struct LoadStep {
    std::string what;
    double at;
};

class SceneLoadTest : public flowtest::ShellTest {
protected:
    // Declared ahead of useAnalytics, which is initialised from it. Both members are set up before
    // the constructor body runs, so the recorder exists by the time LoadStage builds the managers.
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    testsupport::UseBackend<engine::AnalyticsService> useAnalytics{analytics};

    SceneLoadTest() {
        // Set before LoadStage, so whatever starts with the stage already finds the flag true.
        Flag("IntroSeen")->Set(true);
        LoadStage();
    }

    // Needs the stage to be loaded, since it dereferences the registered Loading and Hud views. A
    // second call in one test would note every event twice.
    void Listen() {
        // The door may be null: a call with one reads "called PinballDoor", a call without one
        // just "called".
        subs.push_back(Scenes().SceneTransitionCalled.Subscribe(
            [this](SceneTransitionTrigger* door) { Note(door ? "called " + door->gameObject()->name() : "called"); }));
        // Cuts the text to three characters without rounding: 0 gives "0.0" and 0.96 gives "0.9".
        subs.push_back(Scenes().OnProgress.Subscribe([this](float p) { Note("progress " + std::to_string(p).substr(0, 3)); }));
        subs.push_back(Scenes().ShowMinigameInfo.Subscribe([this](SceneInfo* s) { Note("info " + (s ? s->name() : "none")); }));
        subs.push_back(View("Loading")->OnVisible.Subscribe([this] { Note("loading shown"); }));
        subs.push_back(View("Hud")->OnVisible.Subscribe([this] { Note("hud shown"); }));
        subs.push_back(Engine().scenes().sceneLoaded.Subscribe([this](engine::Scene* s) { Note("scene " + s->name()); }));
        subs.push_back(Flag("HarbourVisited")->Changed.Subscribe([this] { Note("travel flag"); }));
    }
    /// The interactions sent so far.
    std::vector<std::string> Interactions() const {
        // Events without an "interaction" parameter are skipped. One without a "game_item" still
        // gets the separating space, so its text ends in a blank.
        std::vector<std::string> sent;
        for (const auto& params : analytics->Sent()) {
            if (params.contains("interaction")) sent.push_back(params["interaction"].get<std::string>() + " " +
                                                               params.value("game_item", ""));
        }
        return sent;
    }
    // Times are relative to the latest start, so entries from two loads in the same list can't be
    // compared with each other.
    void Note(std::string what) { steps.push_back({std::move(what), Time::time - start}); }
    /// Steps frame by frame, noting when the current scene changes, until the load is over.
    void RunLoad(SceneInfo* target, int delay = 0) {
        start = Time::time;
        // Read before the request, so that a change made inside LoadScene itself would still be
        // noted after the first step.
        SceneInfo* current = Scenes().CurrentSceneInfo();
        Scenes().LoadScene(target, delay);
        // Frame 0 always runs, even if Loading is still false right after the request. The cap of
        // 3600 frames is 60 s at 60 frames a second, longer than the 30 s after which the manager
        // gives a load up, so a timeout ends inside this loop.
        for (int frame = 0; frame < 60 * 60 && (Scenes().Loading() || frame == 0); ++frame) {
            Engine().Step(kFrame);
            if (Scenes().CurrentSceneInfo() != current) {
                current = Scenes().CurrentSceneInfo();
                // Polled after the step, so within one frame this entry follows those that
                // callbacks noted during the step.
                Note("current " + (current ? current->name() : "none"));
            }
        }
    }
    // Finds the first entry with that text. A missing one fails the test without stopping it, and
    // the -1 only lets the arithmetic around the call go on.
    double At(const std::string& what) const {
        for (const auto& s : steps) {
            if (s.what == what) return s.at;
        }
        ADD_FAILURE() << "never happened: " << what;
        return -1;
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const auto& s : steps) out.push_back(s.what);
        return out;
    }
    GameObject* Find(const std::string& path) { return driver.Find(path); }

    std::vector<Subscription> subs;
    std::vector<LoadStep> steps;
    double start = 0;
};

// Two and a half frames, about 0.042 s: several waits in a row may each end up to a frame late.
constexpr double kSlack = 2.5 / 60.0;  // waits end on frame boundaries

// Added up, the expected waits make a load of about 2.6 s: 0.02 to the scene change, 0.15, 1.5,
// 0.02, then 0.4 and 0.5. Tests that step a fixed 4 s rely on this total, so longer waits mean
// changing them too.
TEST_F(SceneLoadTest, TheLoadRunsItsStepsInOrderWithItsWaitsOnGameTime) {
    Listen();
    RunLoad(Scene("Harbour"));
    EXPECT_EQ(Order(), (std::vector<std::string>{"current Harbour", "loading shown", "progress 0.0", "scene Harbour",
                                                 "called", "hud shown", "travel flag", "info none"}));
    EXPECT_NEAR(At("current Harbour"), 1.0 / 60, 1e-6);  // a delay of 0 still waits one frame
    EXPECT_NEAR(At("loading shown") - At("current Harbour"), 0.15, kSlack);  // the transition's hide step
    EXPECT_NEAR(At("progress 0.0") - At("loading shown"), 1.5, kSlack);
    EXPECT_NEAR(At("scene Harbour") - At("progress 0.0"), 0.0, 1e-6);  // switched at the end of that frame
    EXPECT_NEAR(At("called") - At("scene Harbour"), 1.0 / 60, 1e-6);
    EXPECT_NEAR(At("hud shown") - At("called"), 0.2 + 0.15, kSlack);
    EXPECT_NEAR(At("travel flag") - At("called"), 0.4, kSlack);
    EXPECT_NEAR(At("info none") - At("travel flag"), 0.5, kSlack);
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Harbour");
    EXPECT_TRUE(Scenes().LoadComplete());
    EXPECT_TRUE(Flag("HarbourVisited")->Value());
    StepSeconds(1.0);
    EXPECT_FALSE(Visible("Loading"));
}

TEST_F(SceneLoadTest, ADelayWaitsBeforeTheCurrentSceneChangesAndAVisitedSceneKeepsItsTravelFlag) {
    // Set before Listen, so this write is not noted itself and a "travel flag" entry could only
    // come from the load.
    Flag("HarbourVisited")->Set(true);
    Listen();
    RunLoad(Scene("Harbour"), 3);
    EXPECT_NEAR(At("current Harbour"), 3.0, kSlack);
    for (const auto& s : steps) EXPECT_NE(s.what, "travel flag");
}

// The first two loads make Pinball the scene the player comes from. They also leave "current"
// entries in the list, which is why only the last entry is checked here.
TEST_F(SceneLoadTest, ComingBackFromAMinigameThePlayerStandsAtTheDoorsExitWithItsInfoPanelDown) {
    RunLoad(Scene("Harbour"));
    RunLoad(Scene("Pinball"));
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Pinball");
    Listen();
    RunLoad(Scene("Harbour"));
    // Player and exit are looked up after the last load, because they have to be the objects of
    // the Harbour just loaded.
    Transform* player = Find("Player")->transform();
    Transform* exit = Find("PinballDoor/Exit")->transform();
    EXPECT_NEAR(glm::distance(player->position(), exit->position()), 0.0f, 1e-4);
    // A dot product of 1 between the two forward directions means that the player faces the way
    // the exit does.
    EXPECT_NEAR(glm::dot(player->forward(), exit->forward()), 1.0f, 1e-4);
    // The Exit is outside the door, which offers itself (and its panel) to a player walking in.
    EXPECT_EQ(Order().back(), "info none");
    EXPECT_FALSE(Scenes().MinigameInfoShowing());
}

TEST_F(SceneLoadTest, ADoorBackWithoutAnExitIsNamedWithTheSceneItStandsInAndNobodyMoves) {
    RunLoad(Scene("Lobby"));
    // Starts after the trip to Lobby, so the message must come from the load into Harbour.
    LogCapture log;
    RunLoad(Scene("Harbour"));
    EXPECT_TRUE(log.Contains("Exit Trigger not set for LobbyDoor in Harbour", spdlog::level::err));
    EXPECT_EQ(Find("Player")->transform()->position(), glm::vec3(0));
    EXPECT_FALSE(Scenes().MinigameInfoShowing());
    EXPECT_TRUE(Visible("Hud"));  // every other step ran
}

TEST_F(SceneLoadTest, ALoadAskedForWhileOneRunsIsRefused) {
    LogCapture log;
    Scenes().LoadScene(Scene("Harbour"), 0);
    // Ten frames are about 0.17 s: the current scene has changed by then, but the 1.5 s wait
    // before the switch has not passed, so the second request falls in the middle of the load.
    Step(10);
    Scenes().LoadScene(Scene("Lobby"), 0);
    EXPECT_TRUE(log.Contains("Scene load of 'Lobby' refused", spdlog::level::err));
    StepSeconds(4.0);
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Harbour");
    EXPECT_EQ(Scenes().CurrentSceneInfo(), Scene("Harbour"));
    EXPECT_FALSE(Scenes().Loading());
    RunLoad(Scene("Lobby"));  // once it is over, the next load runs
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Lobby");
}

TEST_F(SceneLoadTest, AFailedLoadHidesTheLoadingViewAndStaysInThePreviousScene) {
    RunLoad(Scene("Harbour"));
    // A scene info that can be asked for but names a scene the content does not have, so the
    // request is accepted and the loading itself fails.
    auto* nowhere = Engine().content().CreateAsset<SceneInfo>("Nowhere");
    testsupport::SetFields(*nowhere, {{"SceneAsset", "Nowhere"}, {"Scene", "Nowhere"}});
    LogCapture log;
    RunLoad(nowhere);
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' did not load", spdlog::level::err));
    // The current scene info changes early in a load, well before the scene is switched, so a
    // failure has to put the previous one back.
    EXPECT_EQ(Scenes().CurrentSceneInfo(), Scene("Harbour"));
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Harbour");
    StepSeconds(1.0);
    EXPECT_FALSE(Visible("Loading"));
    EXPECT_TRUE(Visible("Hud"));
}

TEST_F(SceneLoadTest, ALoadThatDoesNotFinishInTimeIsGivenUp) {
    RunLoad(Scene("Harbour"));
    // With activation held the load can never complete, which leaves the 30 s limit as the only
    // way out of RunLoad.
    Engine().scenes().SetActivationHeld(true);
    LogCapture log;
    RunLoad(Scene("Lobby"));
    EXPECT_TRUE(log.Contains("not loaded within 30 s", spdlog::level::err));
    EXPECT_EQ(Scenes().CurrentSceneInfo(), Scene("Harbour"));
    // Released only after the manager has given up. If the load were still pending, Lobby would
    // become active in the second that follows.
    Engine().scenes().SetActivationHeld(false);
    StepSeconds(1.0);
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Harbour");  // the held load was dropped
    EXPECT_FALSE(Visible("Loading"));
}

TEST_F(SceneLoadTest, TheLoadingScreenFollowsTheProgress) {
    auto* screen = View("Loading")->gameObject()->GetComponent<LoadingScreen>();
    // Raised by hand with no load running: the screen listens to the event and does not ask the
    // manager.
    Scenes().OnProgress.Raise(0.4f);
    EXPECT_FLOAT_EQ(screen->Progress(), 0.4f);
    screen->Set(Scene("Lobby"));
    EXPECT_EQ(driver.Text("UI MANAGER/Canvas/Loading/SceneName"), "Lobby Hall");
}

TEST_F(SceneLoadTest, TheInfoPanelOpensOnceInAZoneAndHidesEveryTime) {
    std::vector<std::string> raised;
    auto sub = Scenes().ShowMinigameInfo.Subscribe([&](SceneInfo* s) { raised.push_back(s ? s->name() : "none"); });
    Scenes().ShowGameInfo(Scene("Pinball"));  // Stage is no zone
    EXPECT_EQ(raised, (std::vector<std::string>{"none"}));
    RunLoad(Scene("Harbour"));
    // The load into Harbour raised "none" at its end, which would otherwise stand first in the
    // list.
    raised.clear();
    // The second show for the same scene raises nothing, while both hides raise, so four calls
    // leave three entries.
    Scenes().ShowGameInfo(Scene("Pinball"));
    Scenes().ShowGameInfo(Scene("Pinball"));
    Scenes().HideGameInfo();
    Scenes().HideGameInfo();
    EXPECT_EQ(raised, (std::vector<std::string>{"Pinball", "none", "none"}));
}

TEST_F(SceneLoadTest, TheCatalogueFindsScenesByEngineNameFirstThenByAssetName) {
    EXPECT_EQ(SceneTransitionManager::AllScenes().size(), 4u);
    EXPECT_EQ(SceneTransitionManager::GetSceneInfo("Harbour"), Scene("Harbour"));  // Wharf shares it, later
    EXPECT_EQ(SceneTransitionManager::GetSceneInfo("Lobby"), Scene("Lobby"));       // by asset name
    EXPECT_EQ(SceneTransitionManager::GetSceneInfo("Lobby Hall"), Scene("Lobby"));
    // Stage is not in the catalogue, so its lookup gives null, and so does the current scene info
    // while the test stands in Stage.
    EXPECT_EQ(SceneTransitionManager::GetSceneInfo("Stage"), nullptr);
    EXPECT_EQ(Scenes().CurrentSceneInfo(), nullptr);
    EXPECT_EQ(Scene("Harbour")->DisplayName(), "Old Harbour");
    EXPECT_EQ(Scene("Pinball")->DisplayName(), "Pinball");
    EXPECT_TRUE(Scene("Pinball")->IsMinigame());
    EXPECT_EQ(Scene("Pinball")->TutorialSteps().size(), 3u);
}

TEST_F(SceneLoadTest, UnlockingAllSetsEveryUnlockFlagAndReportsOnlyOnceTheSaveIsBound) {
    analytics->JoinCheck();
    Step();
    Scenes().UnlockContent();
    EXPECT_TRUE(Flag("PinballUnlocked")->Value());
    // The flag is already set, yet nothing is sent, because the save is not bound at this point.
    EXPECT_EQ(Interactions(), std::vector<std::string>{});
    GameServerDataController::PlayerBound.Raise();
    // Binding takes some frames. The test stops here if it does not happen within 600, since the
    // checks below mean nothing without it.
    ASSERT_TRUE(StepUntil([this] { return Persistence().Bound(); }, 600));
    Flag("PinballUnlocked")->Set(true);
    EXPECT_EQ(Interactions(), std::vector<std::string>{}) << "a write that leaves it unlocked is no unlock";
    // Locking sends nothing. It only makes the next write a real change from locked to unlocked,
    // which gives the single entry expected.
    Flag("PinballUnlocked")->Set(false);
    Flag("PinballUnlocked")->Set(true);
    EXPECT_EQ(Interactions(), std::vector<std::string>{"mini game unlock minigame unlock|pinball"});
}

TEST_F(SceneLoadTest, ATripThroughADoorWithNobodyInItLoadsAtOnceAfterAnnouncingTheTrip) {
    RunLoad(Scene("Harbour"));
    auto* door = Find("PinballDoor")->GetComponent<SceneTransitionTrigger>();
    // RunLoad has already noted "current Harbour", and the list below has to match exactly.
    steps.clear();
    Listen();
    Scenes().SetCurrentTransition(door);
    // RunLoad is not used for this trip, so the start time is set by hand.
    start = Time::time;
    Scenes().Transition(door, door->TargetSceneInfos().front());
    // Checked before any frame is stepped: both calls, the one with the door and the one without,
    // are raised inside Transition itself.
    EXPECT_EQ(Order(), (std::vector<std::string>{"called PinballDoor", "called"}));
    EXPECT_TRUE(Scenes().Loading());
    StepSeconds(4.0);
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Pinball");
    EXPECT_TRUE(Visible("Game"));  // the minigame screen is the default there
}

class SceneRefLoaderTest : public testsupport::EngineTest {
protected:
    SceneRefLoaderTest() : EngineTest(Engine::Options{testsupport::FixtureContent("shell")}) {}
};

TEST_F(SceneRefLoaderTest, ItReplacesItsSceneAsSoonAsItStarts) {
    Engine().scenes().LoadSceneNow("Stage");
    testsupport::BuildWith<SceneRefLoader>("Relay", {{"sceneToLoad", "Lobby"}});
    // One step is enough for the loader to start and for Lobby to replace Stage.
    Step();
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "Lobby");
}

}  // namespace
}  // namespace game
