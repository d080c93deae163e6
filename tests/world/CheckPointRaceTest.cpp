/*
 * Runs races through checkpoint rings and checks the order of events up to the moment the
 * controller switches off. Course builds rings, timer and controller from JSON and hooks their
 * events to one shared log, so tests compare whole sequences of strings. Pass walks the player
 * through one ring in fixed physics steps, and the time of a win or loss is kept so that later
 * waits count from it. Tests clear the log between phases, so an expected list covers what
 * followed the last clearing.
 */
#include "world/race/CheckPoint.h"
#include "world/race/CheckPointController.h"

#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "flow/minigame/GameTimer.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

/// A course of rings standing 10 apart along x, each facing +z, so the player can pass any
/// one of them on its own; a race controller on an object of its own and a race timer.
class CheckPointRaceTest : public testsupport::EngineTest {
protected:
    static constexpr float kPhysicsStep = 0.02f;

    // Parks the player at z = -50, clear of the rings at z = 0. The kinematic body keeps forces
    // from moving it, so its place is up to the tests.
    void SetUp() override {
        player = engine::GameObject::Create("Player");
        player->SetTag("Player");
        player->transform()->SetPosition({0, 1, -50});
        player->AddComponent<engine::CapsuleCollider>();
        player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    }

    // The parts refer to each other by name and are then found by type, so a second course in one
    // test needs the first destroyed. controllerFields is a copy that gets the wiring added here;
    // a caller passes just the extra settings.
    game::CheckPointController* Course(int rings, nlohmann::json controllerFields = nlohmann::json::object(),
                                       float timerLength = 30.0f) {
        nlohmann::json objects = nlohmann::json::array();
        nlohmann::json paths = nlohmann::json::array();
        for (int i = 0; i < rings; ++i) {
            std::string name = "Ring" + std::to_string(i);
            // Boxes 4 wide standing 10 apart leave gaps of 6, so a walk along z through one ring
            // keeps clear of its neighbours.
            objects.push_back({{"name", name},
                               {"position", {10 * i, 1, 0}},
                               {"components",
                                {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {4, 4, 0.5}}},
                                 {{"type", "CheckPoint"}, {"_finishline", name + "/Finish"}}}},
                               {"children", nlohmann::json::array({{{"name", "Finish"}}})}});
            paths.push_back(name + ":CheckPoint");
        }
        objects.push_back({{"name", "Timer"}, {"components", {{{"type", "GameTimer"}, {"_timerLength", timerLength}}}}});
        controllerFields["type"] = "CheckPointController";
        controllerFields["_checkPoints"] = paths;
        controllerFields["_gameTimer"] = "Timer:GameTimer";
        objects.push_back({{"name", "Race"}, {"components", nlohmann::json::array({controllerFields})}});
        engine::GameObject* first = testsupport::BuildFromJson(objects);
        EXPECT_NE(first, nullptr);
        auto* race = engine::FindObjectOfType<game::CheckPointController>();
        timer = engine::FindObjectOfType<game::GameTimer>();
        for (int i = 0; i < rings; ++i) {
            game::CheckPoint* ring = Ring(race, i);
            ring->OnFailedToComplete.AddListener([this, i] { log.push_back("fail " + std::to_string(i)); });
            ring->OnComplete.AddListener([this, i] { log.push_back("success " + std::to_string(i)); });
        }
        race->OnStart.AddListener([this] { log.push_back("OnStart"); });
        race->OnWin.AddListener([this] { log.push_back("OnWin"); });
        race->OnLose.AddListener([this] { log.push_back("OnLose"); });
        race->CompleteEvent.AddListener([this] { log.push_back("CompleteEvent"); });
        subscriptions.push_back(race->StartEvent.Subscribe([this] { log.push_back("StartEvent"); }));
        subscriptions.push_back(race->WinEvent.Subscribe([this] {
            log.push_back("WinEvent");
            endedAt = engine::Time::time;
        }));
        subscriptions.push_back(race->LoseEvent.Subscribe([this] {
            log.push_back("LoseEvent");
            endedAt = engine::Time::time;
        }));
        return race;
    }

    static game::CheckPoint* Ring(game::CheckPointController* race, int i) {
        return race->CheckPoints()[static_cast<size_t>(i)].Get();
    }

    /// Walks the player through ring i along z, from behind it (-z) or from its front, and
    /// on out of reach.
    void Pass(int ring, bool fromBehind = true) {
        // From z = -3, 60 steps of 0.1 end at +3, with the ring at z = 0 half way. With the two
        // placing steps a pass lasts 62 x 0.02 = 1.24 s, which tests with a count-in or a time
        // limit have to allow for.
        float x = 10.0f * static_cast<float>(ring);
        float from = fromBehind ? -3.0f : 3.0f;
        float step = fromBehind ? 0.1f : -0.1f;
        player->transform()->SetPosition({x, 1, from});
        Step(1, kPhysicsStep);
        for (int i = 0; i < 60; ++i) {
            player->transform()->Translate({0, 0, step});
            Step(1, kPhysicsStep);
        }
        player->transform()->SetPosition({0, 1, -50});
        Step(1, kPhysicsStep);
    }

    void CountIn() { StepSeconds(game::CheckPointController::kCountIn, kPhysicsStep); }
    /// Steps until that many seconds have passed since the race was won or lost.
    void StepToAfterEnd(double seconds) {
        while (engine::Time::time < endedAt + seconds - 1e-6) Step(1, kPhysicsStep);
    }
    /// Steps until the race is won or lost (or a minute has gone by).
    void StepUntilEnded() {
        double until = engine::Time::time + 60.0;
        while (endedAt < 0.0 && engine::Time::time < until) Step(1, kPhysicsStep);
    }

    engine::GameObject* player = nullptr;
    game::GameTimer* timer = nullptr;
    // Negative means not ended yet, which StepUntilEnded loops on. StepToAfterEnd needs a real end
    // first, since it adds its seconds to this value. Starting another race does not reset it.
    double endedAt = -1.0;
    Lines log;
    // Declared last and so destroyed first, before the log and endedAt that the callbacks write
    // to.
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(CheckPointRaceTest, ARingCountsAPassFromBehindOnlyUnlessAnyDirectionIsSet) {
    struct Case {
        bool anyDirection;
        bool fromBehind;
        bool counts;
    };
    for (const Case& c : {Case{false, true, true}, Case{false, false, false}, Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << "any direction " << c.anyDirection << ", from behind " << c.fromBehind);
        game::CheckPoint* ring = testsupport::BuildFromJson<game::CheckPoint>(
            {{"name", "Lone"},
             {"position", {0, 1, 0}},
             {"components",
              {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {4, 4, 0.5}}},
               {{"type", "CheckPoint"}, {"_anyDirection", c.anyDirection}}}}});
        int crossed = 0;
        engine::Subscription counted = ring->OnCrossed.Subscribe([&](game::CheckPoint*) { ++crossed; });
        Pass(0, c.fromBehind);
        Pass(0, c.fromBehind);
        // A ring passed once ignores further passes until it is reset.
        EXPECT_EQ(crossed, c.counts ? 1 : 0);
        // Complete is set by a pass that counts, even with no controller present. Crossed stays
        // false here, whereas a ring failed in a race reads true.
        EXPECT_EQ(ring->Complete(), c.counts);
        EXPECT_FALSE(ring->Crossed());
        engine::Object::Destroy(ring->gameObject());
        Step();
    }
}

TEST_F(CheckPointRaceTest, PassingEveryRingInOrderWinsAndTheControllerSwitchesOffSixSecondsLater) {
    game::CheckPointController* race = Course(4);
    race->StartRace();
    StepSeconds(0.9, kPhysicsStep);
    EXPECT_TRUE(log.empty()) << "the race starts after a one-second count-in";
    StepSeconds(0.2, kPhysicsStep);
    EXPECT_EQ(log, (Lines{"OnStart", "StartEvent"}));
    EXPECT_EQ(game::GameTimer::Active(), timer);
    log.clear();

    // The race still waits for ring 0, so ring 1 is neither a success nor a failure. The full run
    // below shows that ring 1 can still be passed in its turn.
    Pass(1);
    EXPECT_TRUE(log.empty()) << "a ring before the start ring is not judged";
    for (int i = 0; i < 4; ++i) Pass(i);
    EXPECT_EQ(log, (Lines{"success 0", "success 1", "success 2", "success 3", "OnWin", "WinEvent"}));
    // One past the last index, which is why there is no next ring.
    EXPECT_EQ(race->CurrentIndex(), 4);
    EXPECT_EQ(race->NextCheckPoint(), nullptr);
    float pausedAt = timer->Elapsed();
    EXPECT_GT(pausedAt, 0.0f);

    // 5.9 s and 6.05 s lie on either side of the six-second delay after a win.
    StepToAfterEnd(5.9);
    EXPECT_FLOAT_EQ(timer->Elapsed(), pausedAt) << "the win pauses the timer";
    EXPECT_TRUE(race->gameObject()->activeSelf());
    StepToAfterEnd(6.05);
    EXPECT_FALSE(race->gameObject()->activeSelf());
    EXPECT_EQ(log.back(), "CompleteEvent");
    EXPECT_FALSE(race->Started()) << "switching off ends the race";
    EXPECT_EQ(race->CurrentIndex(), 0) << "switching off puts the course back at the start";
    EXPECT_FALSE(Ring(race, 2)->Crossed());
    EXPECT_EQ(game::GameTimer::Active(), nullptr);
}

TEST_F(CheckPointRaceTest, SkippingARingLosesAtOnceAndTheControllerSwitchesOffOneSecondLater) {
    game::CheckPointController* race = Course(4);
    race->StartRace();
    CountIn();
    Pass(0);
    log.clear();
    // Ring 1 is next after ring 0, so ring 2 is out of turn and ends the race.
    Pass(2);
    EXPECT_EQ(log, (Lines{"fail 2", "OnLose", "LoseEvent"}));
    EXPECT_TRUE(Ring(race, 2)->Crossed());
    EXPECT_FALSE(race->Started());
    float pausedAt = timer->Elapsed();

    StepToAfterEnd(0.9);
    EXPECT_FLOAT_EQ(timer->Elapsed(), pausedAt);
    EXPECT_TRUE(race->gameObject()->activeSelf());
    StepToAfterEnd(1.05);
    EXPECT_FALSE(race->gameObject()->activeSelf());
    EXPECT_EQ(log.back(), "CompleteEvent");
}

TEST_F(CheckPointRaceTest, AStrayPassBeforeTheStartRingIsForgottenSoTheRingStillCountsInItsTurn) {
    struct Case {
        const char* name;
        bool startRaceFirst;
    };
    for (const Case& c : {Case{"armed, before StartRace", false}, Case{"after the count-in", true}}) {
        SCOPED_TRACE(c.name);
        game::CheckPointController* race = Course(4);
        if (c.startRaceFirst) {
            race->StartRace();
            CountIn();
        }
        // Ring 2 must not stay complete: it would then ignore its proper pass later, and the run
        // could not reach success 2.
        Pass(2);
        EXPECT_FALSE(Ring(race, 2)->Complete());
        log.clear();
        for (int i = 0; i < 4; ++i) Pass(i);
        // In the first case StartRace is not called and passing ring 0 begins the race; the log
        // then holds no OnStart or StartEvent.
        EXPECT_EQ(log, (Lines{"success 0", "success 1", "success 2", "success 3", "OnWin", "WinEvent"}));
        // Clears the scene for the next case, whose course reuses these names. race is still read
        // after its own Destroy, which relies on the removal waiting for the Step below.
        engine::Object::Destroy(race->gameObject());
        for (int i = 0; i < 4; ++i) engine::Object::Destroy(Ring(race, i)->gameObject());
        engine::Object::Destroy(timer->gameObject());
        Step();
        log.clear();
    }
}

TEST_F(CheckPointRaceTest, AfterAWinAStrayPassInTheNextCountInLosesNothing) {
    game::CheckPointController* race = Course(4);
    race->StartRace();
    CountIn();
    for (int i = 0; i < 4; ++i) Pass(i);
    StepToAfterEnd(6.05);
    ASSERT_FALSE(race->gameObject()->activeSelf());

    // The finished race switched its object off, so it is made active again before StartRace.
    race->gameObject()->SetActive(true);
    race->StartRace();
    log.clear();
    Pass(2);  // met half a second into the count-in
    EXPECT_EQ(std::count(log.begin(), log.end(), "LoseEvent"), 0) << "the next race had not begun";
    EXPECT_FALSE(Ring(race, 2)->Crossed());
    // The pass lasted 1.24 s, longer than the one-second count-in, so the race has begun by now
    // and its start entries are dropped here.
    log.clear();
    for (int i = 0; i < 4; ++i) Pass(i);
    EXPECT_EQ(log, (Lines{"success 0", "success 1", "success 2", "success 3", "OnWin", "WinEvent"}));
}

TEST_F(CheckPointRaceTest, RunningOutOfTimeFailsEveryRingThenLosesAndSwitchesOffOneSecondLater) {
    // A limit of 3 s is quick to wait out, yet longer than the 1.24 s of the one pass made.
    game::CheckPointController* race = Course(3, nlohmann::json::object(), 3.0f);
    race->StartRace();
    CountIn();
    Pass(0);
    log.clear();
    StepUntilEnded();
    // The failure runs through the whole course in ring order before the loss is raised, and
    // includes ring 0, which had already succeeded.
    EXPECT_EQ(log, (Lines{"fail 0", "fail 1", "fail 2", "OnLose", "LoseEvent"}));
    EXPECT_TRUE(Ring(race, 0)->Crossed()) << "rings already passed fail too";
    EXPECT_FALSE(race->Started());
    StepToAfterEnd(0.9);
    EXPECT_TRUE(race->gameObject()->activeSelf());
    StepToAfterEnd(1.05);
    EXPECT_FALSE(race->gameObject()->activeSelf());
    EXPECT_EQ(log.back(), "CompleteEvent");
}

TEST_F(CheckPointRaceTest, OnlyTheNextRingIsActiveWhenAskedAndEachSuccessLightsTheFollowingOne) {
    game::CheckPointController* race = Course(3, {{"_onlyNextCheckPointActive", true}});
    auto active = [&] {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i) out.push_back(Ring(race, i)->gameObject()->activeSelf());
        return out;
    };
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
    race->StartRace();
    CountIn();
    Pass(0);
    // Passed rings stay active, so the active ones add up from the front until all three are lit.
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false}));
    Pass(1);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true}));
}

// Passing ring 0 starts the race and moves the index from 0 to 1, past the end, yet the log holds
// the one success and no win.
TEST_F(CheckPointRaceTest, ACourseOfOneRingStartsWhenPassedButIsNeverWon) {
    game::CheckPointController* race = Course(1);
    Pass(0);
    EXPECT_TRUE(race->Started());
    EXPECT_EQ(race->CurrentIndex(), 1);
    EXPECT_EQ(log, (Lines{"success 0"}));
    // Longer than the six seconds after which a win would have switched the controller off.
    StepSeconds(7.0, kPhysicsStep);
    EXPECT_TRUE(race->gameObject()->activeSelf());
}

// Course gives each ring a Finish child, so the earlier ones have to end up hidden: with 3 rings,
// index 2 alone shows its line.
TEST_F(CheckPointRaceTest, OnlyTheLastRingShowsItsFinishLine) {
    game::CheckPointController* race = Course(3);
    for (int i = 0; i < 3; ++i) {
        engine::Transform* finish = Ring(race, i)->transform()->Find("Finish");
        ASSERT_NE(finish, nullptr);
        EXPECT_EQ(finish->gameObject()->activeSelf(), i == 2) << "ring " << i;
    }
}

}  // namespace
