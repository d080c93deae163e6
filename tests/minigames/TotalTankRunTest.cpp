/*
 * Runs the tank gallery scene through tutorial, gameplay, end and replay, and checks targets, the
 * jeep cycle, the spectators' screen and the flags. The cycle shows in CurrentJeep and two clocks:
 * JeepTimer for the wait and JeepRevealTimer for the time a jeep is out. Tests subtract a clock's
 * reading from a time just short of twenty seconds and step the rest, so frames already spent do
 * not matter. Jeep hits are mostly made by calling Hit directly. Fields that the start of a run
 * depends on are changed after Build and before Begin, because the first step starts the run.
 */
#include "TotalTankFixture.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "engine/util/VectorMath.h"
#include "minigames/total_tank/TankProjectile.h"
#include "minigames/total_tank/TotalTankContentCheck.h"
#include "minigames/total_tank/TotalTankDescrution.h"
#include "minigames/total_tank/TotalTankPrankel.h"
#include "support/ContentSnippet.h"

#include <algorithm>

namespace minigametest {
namespace {

using game::TankTarget;

/// The arrows' state: which of left and right is up.
std::pair<bool, bool> Arrows(game::TotalTankMinigameManager& m) { return {m.LeftArrow()->activeSelf(), m.RightArrow()->activeSelf()}; }

TEST_F(TotalTankTest, TheShippedSceneOpensItsTutorialAndPlaysWithEveryTargetUpAndNoArrows) {
    // The capture starts before Build, so errors from loading the scene are caught as well as
    // those from play.
    engine::LogCapture log;
    Build();
    Begin();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    // The arrows must be hidden already in the tutorial, before any jeep has been out.
    EXPECT_EQ(Arrows(Manager()), std::make_pair(false, false));
    PlayThroughIntro();
    EXPECT_TRUE(Visible("MinigameGameplay"));
    ASSERT_GE(Manager().Targets().size(), 6u);
    ASSERT_LE(Manager().Targets().size(), 10u);
    for (const auto& target : Manager().Targets()) EXPECT_TRUE(target->Standing());
    EXPECT_EQ(Manager().Player()->transform(), &Turret()) << "the player is the turret";
    auto* ammo = Named("Ammo");
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->GetComponent<engine::Text>()->text(), "30 / 30");
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

// --- targets and shells ---

TEST_F(TotalTankTest, AShellDownsATargetForTheRestOfTheRunAndAReplayStandsItUp) {
    OpenAndPlay();
    TankTarget& target = Target(0);
    std::vector<std::pair<int, game::StreakType>> shown;
    // The event is static and tells of each score as it is shown, so the list holds one entry for
    // each scoring hit.
    auto sub = game::MinigameManager::OnShowScore.Subscribe(
        [&](game::ScoreType, int points, engine::Transform*, game::StreakType streak, float) { shown.push_back({points, streak}); });
    // The shell starts one unit up and one unit in front of the target and flies at it at 8 units
    // a second, so it arrives in about an eighth of a second, well within the wait.
    Shell(Where(target) + glm::vec3(0, 1.0f, 1.0f), glm::vec3(0, 0, -8));
    StepSeconds(0.5);
    EXPECT_EQ(Manager().TotalScore(), 100);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, game::StreakType::Add);
    EXPECT_FALSE(target.Standing());
    EXPECT_FALSE(target.gameObject()->GetComponent<engine::Animator>()->GetBool("Show"));
    EXPECT_EQ(IntFlag("TotalTankTargetTerror")->Value(), 1);
    StepSeconds(5.0);
    EXPECT_FALSE(target.Standing()) << "down until the next intro";
    // Setting Gameover ends the run without waiting for its timer; the six seconds let the ending
    // play out before the replay.
    Manager().Gameover = true;
    StepSeconds(6.0);
    Manager().ReplayGame();
    // One second is still inside the replay's intro, so the target stands again before gameplay
    // begins.
    StepSeconds(1.0);
    EXPECT_TRUE(target.Standing());
    EXPECT_TRUE(target.gameObject()->GetComponent<engine::Animator>()->GetBool("Show"));
}

TEST_F(TotalTankTest, AShellHitsATargetOrAJeepOnceWhateverItsBlastCovers) {
    OpenAndPlay();
    struct Case {
        const char* name;
        bool jeep;
        int points;
    };
    // A blast can report the same thing more than once in two ways: one collider listed twice, or
    // two colliders on one jeep. Both must count as one hit.
    for (const Case c : {Case{"a collider covered twice", false, 100}, Case{"a jeep of two colliders", true, 250}}) {
        SCOPED_TRACE(c.name);
        const int before = Manager().TotalScore();
        // This jeep has not been brought out by the cycle; a hit on it scores all the same.
        game::Jeep& jeep = JeepOf(Spawner(7));
        std::vector<engine::Collider*> colliders;
        if (c.jeep) {
            for (engine::Collider* collider : jeep.gameObject()->GetComponents<engine::Collider>()) colliders.push_back(collider);
            ASSERT_EQ(colliders.size(), 2u);
        } else {
            engine::Collider* collider = Target(1).TargetCollider();
            colliders = {collider, collider};
        }
        // High up and without speed the shell meets nothing by itself, so the calls to HandleHit
        // are its only hits.
        engine::GameObject* shell = Shell({0, 50, 0}, glm::vec3(0));
        auto* projectile = shell->GetComponent<game::TankProjectile>();
        for (engine::Collider* collider : colliders) projectile->HandleHit(*collider);
        // The second pass repeats the whole blast, as if the shell had gone off again.
        for (engine::Collider* collider : colliders) projectile->HandleHit(*collider);
        Step();
        // The score carries over from case to case, so only the difference is compared.
        EXPECT_EQ(Manager().TotalScore() - before, c.points) << "one score however often the blast went off";
        // The shell is removed so that it cannot add a hit to the next case.
        engine::Object::Destroy(shell);
        Step();
    }
}

// --- the jeep cycle ---

TEST_F(TotalTankTest, TwentySecondsInAJeepComesOutToTheTurretsSideAndGoesBackTwentySecondsLater) {
    OpenAndPlay();
    // Steps to 19.8 seconds on the jeep clock. The wait below allows 0.4 more, so the jeep must
    // appear between 19.8 and 20.2.
    StepSeconds(19.8 - Manager().JeepTimer());
    EXPECT_EQ(Manager().CurrentJeep(), nullptr) << "20 s without a jeep";
    ASSERT_TRUE(WaitForJeep(0.4));
    engine::Animator& jeep = *Manager().CurrentJeep();
    // The last spawner in the list is never picked, so a scene needs at least two for a jeep to
    // come out.
    EXPECT_NE(&jeep, Manager().JeepSpawners().back().Get()) << "never the spare";
    EXPECT_TRUE(jeep.GetBool("Spawned"));
    // The turret's aim is its rotation applied to +Z; the chosen spawner must lie 60 to 140
    // degrees off it, on either side.
    const glm::vec3 forward = Turret().rotation() * glm::vec3(0, 0, 1);
    const float off = engine::Angle(forward, Where(jeep) - Where(Turret()));
    EXPECT_GT(off, 60.0f);
    EXPECT_LT(off, 140.0f);
    StepSeconds(3.0);
    // The spawner marks the spot where the jeep stops, so the distance between the two tells out
    // from in: under 0.2 when out, over 5 when back in the shed.
    EXPECT_LT(glm::distance(Where(JeepOf(jeep)), Where(jeep)), 0.2f) << "driven out to its spot";
    // The side depends on which spawner was drawn, so either arrow will do.
    EXPECT_TRUE(Manager().LeftArrow()->activeSelf() || Manager().RightArrow()->activeSelf()) << "it is off to the side";
    // The time out has its own clock, so the same sum is made again with JeepRevealTimer.
    StepSeconds(19.8 - Manager().JeepRevealTimer());
    EXPECT_EQ(Manager().CurrentJeep(), &jeep);
    StepSeconds(0.4);
    EXPECT_EQ(Manager().CurrentJeep(), nullptr) << "back 40 s in";
    EXPECT_FALSE(jeep.GetBool("Spawned"));
    EXPECT_EQ(Arrows(Manager()), std::make_pair(false, false));
    EXPECT_TRUE(Visible("MinigameGameplay"));
    StepSeconds(3.0);
    EXPECT_GT(glm::distance(Where(JeepOf(jeep)), Where(jeep)), 5.0f) << "back in its shed";
}

TEST_F(TotalTankTest, TheArrowsPointToAJeepThirtyDegreesOrMoreOffTheTurretsAim) {
    OpenAndPlay();
    ASSERT_TRUE(WaitForJeep());
    const glm::vec3 toJeep = Where(*Manager().CurrentJeep()) - Where(Turret());
    // The arguments are x then z, which gives the yaw about +Y measured from +Z, the same angle
    // that Face takes.
    const float jeepYaw = glm::degrees(std::atan2(toJeep.x, toJeep.z));
    struct Case {
        float off;  // the jeep's bearing from the aim, + to the right
        bool left, right;
    };
    // The values 29 and 31 lie close either side of the limit of 30 on both sides; the exact limit
    // is left out, since rounding in the angles could tip it either way.
    const Case cases[] = {{0, false, false}, {29, false, false}, {-29, false, false}, {31, false, true},
                          {-31, true, false}, {90, false, true}, {-120, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        // Turning the turret away by the offset leaves the jeep at that bearing. For a jeep at yaw
        // 50 and an offset of 31 the turret faces 19, so the jeep is 31 degrees to the right.
        Face(jeepYaw - c.off);
        Step();
        EXPECT_EQ(Arrows(Manager()), std::make_pair(c.left, c.right));
    }
}

TEST_F(TotalTankTest, TwoJeepHitsInARevealScoreTwiceButRaiseThePrankelsScreenOnce) {
    OpenAndPlay();
    ASSERT_TRUE(WaitForJeep());
    game::Jeep& jeep = JeepOf(*Manager().CurrentJeep());
    auto character = [&](game::PrankelStateMachineController* p) { return p->Character()->GetAnimator(); };
    jeep.Hit();
    EXPECT_TRUE(Manager().PrankelsVisible);
    // The triggers are read before the next step, while the animators have not yet used them up.
    // Pellow takes the hit badly and the other two laugh.
    EXPECT_TRUE(character(Manager().Pellow())->IsTriggerSet("React Negative"));
    EXPECT_TRUE(character(Manager().Tobbin())->IsTriggerSet("Laugh"));
    EXPECT_TRUE(character(Manager().Dorrit())->IsTriggerSet("Laugh"));
    EXPECT_FALSE(character(Manager().Pellow())->IsTriggerSet("Laugh"));
    Step();
    EXPECT_TRUE(Visible("TotalTankPrankels"));
    EXPECT_TRUE(Visible("PlayerControls")) << "modal: turning and firing go on";
    StepSeconds(1.0);
    // By now the first triggers have been used, so a Laugh set after this hit could only come from
    // raising the screen again.
    jeep.Hit();
    EXPECT_FALSE(character(Manager().Tobbin())->IsTriggerSet("Laugh")) << "the screen came up once";
    EXPECT_EQ(Manager().TotalScore(), 250 + 250);
    EXPECT_EQ(Manager().JeepHits(), 2);
    EXPECT_NE(Manager().CurrentJeep(), nullptr) << "hits do not end the reveal";
}

TEST_F(TotalTankTest, AJeepHitWithASpectatorMissingStillRaisesTheScreen) {
    Build();
    // A missing spectator does not get the scene refused: the run still starts, and the others
    // still react to the hit.
    testsupport::SetFields(Manager(), {{"Pellow", nullptr}});
    Begin();
    PlayThroughIntro();
    ASSERT_TRUE(WaitForJeep());
    JeepOf(*Manager().CurrentJeep()).Hit();
    EXPECT_TRUE(Manager().PrankelsVisible);
    EXPECT_TRUE(Manager().Tobbin()->Character()->GetAnimator()->IsTriggerSet("Laugh"));
}

TEST_F(TotalTankTest, WithNoSpawnerToTheSideNoJeepComesOutAndNothingBreaks) {
    Build();
    // Both ahead of the turret: neither lies 60 to 140 degrees off (and the last is never examined).
    testsupport::SetFields(Manager(), {{"_jeepSpawners", {"Jeep Spawners/Spawner 0:Animator", "Jeep Spawners/Spawner 90:Animator"}}});
    Begin();
    PlayThroughIntro();
    // Twenty-five seconds take the clock past its twenty-second wait, so only the lack of a
    // fitting spawner holds the jeep back.
    StepSeconds(25.0);
    EXPECT_EQ(Manager().CurrentJeep(), nullptr);
    EXPECT_EQ(Arrows(Manager()), std::make_pair(false, false));
    Face(-90.0f);  // now the first lies to the side: the reveal finds it
    // Two steps are enough because the wait has already run out; the search goes on each frame and
    // does not start another twenty seconds.
    Step(2);
    ASSERT_NE(Manager().CurrentJeep(), nullptr);
    EXPECT_EQ(Manager().CurrentJeep(), &Spawner(0));
}

TEST_F(TotalTankTest, ARunEndedMidRevealCallsItsJeepBackAndAReplayWaitsTwentySeconds) {
    OpenAndPlay();
    ASSERT_TRUE(WaitForJeep());
    engine::Animator& jeep = *Manager().CurrentJeep();
    JeepOf(jeep).Hit();
    StepSeconds(1.0);
    // The jeep is still out here with the screen raised, so the replay has both to clear away.
    Manager().Gameover = true;
    StepSeconds(2.0);
    EXPECT_EQ(Manager().CurrentJeep(), &jeep) << "a jeep out at the end stays out";
    StepSeconds(4.0);
    Manager().ReplayGame();
    // A single step of the replay is enough to call the jeep back, drop the screen and set the
    // reveal clock to zero.
    Step();
    EXPECT_EQ(Manager().CurrentJeep(), nullptr);
    EXPECT_FALSE(jeep.GetBool("Spawned"));
    EXPECT_FALSE(Manager().PrankelsVisible);
    EXPECT_EQ(Manager().JeepRevealTimer(), 0.0f);
    StepSeconds(5.0);
    ASSERT_TRUE(Manager().InGameplay());
    // Had the old wait carried over, a jeep could come out before this point; the next call then
    // allows one second more, to 20.7.
    StepSeconds(19.7 - Manager().JeepTimer());
    EXPECT_EQ(Manager().CurrentJeep(), nullptr) << "the whole wait comes first";
    ASSERT_TRUE(WaitForJeep(1.0));
}

// --- the run's end ---

TEST_F(TotalTankTest, TwentyJeepHitsInARunSetTheFlagNineteenDoNot) {
    bool first = true;
    // The two counts lie either side of the limit: 19 hits must leave the flag false and 20 must
    // set it.
    for (int hits : {19, 20}) {
        SCOPED_TRACE(hits);
        // Build sets up the roots as well as the scene, so the second case loads the scene alone
        // over the roots already there.
        if (first) Build();
        else Engine().scenes().LoadSceneNow("TotalTank");
        first = false;
        Begin();
        // The flag can outlive a scene load, so each case clears it and then reads only its own
        // result.
        BoolFlag("TotalTankPpForP")->Set(false);
        PlayThroughIntro();
        ASSERT_TRUE(WaitForJeep());
        // Hits on one jeep count each time, even within one frame, so a single reveal is enough
        // for all twenty.
        for (int i = 0; i < hits; ++i) JeepOf(*Manager().CurrentJeep()).Hit();
        Manager().Gameover = true;
        // The flag is written when the run ends, which takes a step or two after Gameover is set.
        Step(2);
        EXPECT_EQ(BoolFlag("TotalTankPpForP")->Value(), hits >= 20);
    }
}

TEST_F(TotalTankTest, AShellLandingAfterTheTimerChangesNothing) {
    OpenAndPlay();
    Manager().Gameover = true;
    Step(2);
    ASSERT_FALSE(Manager().InGameplay());
    const int score = Manager().TotalScore();
    // The same shot downs a target and scores 100 during gameplay, so an unchanged score here
    // comes from the run being over.
    Shell(Where(Target(0)) + glm::vec3(0, 1.0f, 1.0f), glm::vec3(0, 0, -8));
    JeepOf(Spawner(1)).Hit();
    StepSeconds(0.5);
    EXPECT_EQ(Manager().TotalScore(), score);
    EXPECT_EQ(IntFlag("TotalTankTargetTerror")->Value(), 0);
    EXPECT_EQ(Manager().JeepHits(), 0);
    EXPECT_FALSE(Manager().PrankelsVisible);
}

// --- the pieces on their own ---

TEST_F(TotalTankTest, TheSpectatorsStandIdleAndTheirReactionClockDrawsTenToTwentySeconds) {
    OpenAndPlay();
    // Pellow is handed out as its base type. The cast is unchecked and relies on the scene giving
    // the spectator a TotalTankPrankel.
    auto& pellow = static_cast<game::TotalTankPrankel&>(*Manager().Pellow());
    EXPECT_EQ(pellow.Prankel, game::ThrowSpot::Prankel::Pellow);
    EXPECT_EQ(pellow.StateMachine()->CurrentState(), pellow.Idle());
    EXPECT_GE(pellow.Timer(), 10.0f);
    EXPECT_LE(pellow.Timer(), 20.0f);
    int finished = 0;
    // Twenty-one seconds outlast the longest draw of twenty, so the clock is sure to finish within
    // the loop.
    for (int i = 0; i < 60 * 21; ++i) {
        if (pellow.TimerFinished()) ++finished;
        Step();
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(pellow.StateMachine()->CurrentState(), pellow.Idle()) << "it reacts only through the run";
}

TEST_F(TotalTankTest, TheOlderManagersLabelStaysAtZeroAndItsDoneTakesTheExitDoor) {
    Build();
    // The scene's own manager goes first, and the step lets its removal take effect before the
    // older one is built.
    engine::Object::Destroy(Named("TotalTank"));
    Step();
    // References that begin with a dot mean components on this same object; the player, the exit
    // door and the jeep come from the loaded scene.
    auto* older = testsupport::BuildFromJson<game::TotalTankDescrution>(
        {{"name", "Older"},
         {"components",
          {{{"type", "GameTimer"}, {"_timerLength", 5.0}},
           {{"type", "Tank"}},
           {{"type", "Text"}, {"_text", "?"}},
           {{"type", "TotalTankDescrution"},
            {"Player", "Tank:Player"},
            {"_gameTimer", ".:GameTimer"},
            {"_sceneTransition", "ExitDoor:SceneTransitionTrigger"},
            {"_playerTank", ".:Tank"},
            {"_jeeps", {"Jeep Spawners/Spawner 0/Jeep:Jeep"}},
            {"_scoreLabel", ".:Text"}}}}});
    ASSERT_NE(older, nullptr);
    auto* tank = older->gameObject()->GetComponent<game::Tank>();
    EXPECT_FALSE(tank->CanShoot());
    EXPECT_EQ(tank->ChargeAmount(), 0.0f);
    Begin();
    StepSeconds(0.5);
    // The HUD bound the scene's own manager when it started: this one is told directly.
    older->PlayGame();
    StepSeconds(3.0);
    ASSERT_TRUE(older->InGameplay());
    // The label was built with "?", so a "0" shows that the manager has written to it.
    EXPECT_EQ(older->gameObject()->GetComponent<engine::Text>()->text(), "0");
    Named("Jeep")->GetComponent<game::Jeep>()->Hit();
    StepSeconds(3.0);
    EXPECT_EQ(older->Score(), 0) << "nothing raises a jeep's Destroyed";
    // Together with the waits above this takes the run well past its five-second timer before
    // Complete is called.
    StepSeconds(5.0);
    older->Complete();
    StepSeconds(3.0);
    EXPECT_EQ(Engine().scenes().GetActiveScene()->name(), "CityZone") << "out through the exit door";
}

// --- visits and the content check ---

TEST_F(TotalTankTest, ASecondVisitRunsAsTheFirst) {
    OpenAndPlay();
    // A target is downed on the first visit so that anything left over from it would show on the
    // second.
    Shell(Where(Target(0)) + glm::vec3(0, 1.0f, 1.0f), glm::vec3(0, 0, -8));
    StepSeconds(0.5);
    Engine().scenes().LoadSceneNow("TotalTank");
    Step(2);
    // The static Instance must have moved to the new scene's manager and not still refer to the
    // one that was unloaded.
    EXPECT_EQ(game::MinigameManager::Instance.Get(), &Manager());
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    for (const auto& target : Manager().Targets()) EXPECT_TRUE(target->Standing());
    EXPECT_EQ(Manager().CurrentJeep(), nullptr);
}

TEST_F(TotalTankTest, TheShippedSceneIsComplete) {
    EXPECT_EQ(game::TotalTankContentCheck::Run(Engine().content()), std::vector<std::string>{});
}

TEST_F(TotalTankTest, AnIncompleteSceneIsRefusedNamingWhatItLacks) {
    engine::LogCapture log;
    Build();
    // Six fields are spoiled, and two of them give two messages each: the single spawner is too
    // few and has no Jeep, and the barrel is neither the player's own object nor has a Shoot. The
    // check has to report them all together instead of stopping at the first.
    testsupport::SetFields(Manager(), {{"IntroTimeline", nullptr}, {"_ppForPFlag", nullptr}, {"_prankelView", nullptr},
                                       {"_leftArrow", nullptr}, {"_jeepSpawners", {"Targets/Target 1:Animator"}},
                                       {"_turret", "Tank/Barrel:Transform"}});
    Begin();
    for (const char* lack : {"no intro timeline", "the jeep hits flag (_ppForPFlag) is not set", "the Prankels' view (_prankelView) is not set",
                             "the left arrow is not set", "fewer than two jeep spawners", "jeep spawner 'Targets/Target 1' has no Jeep",
                             "the turret is not the player's own object", "the turret has no Shoot", "is refused"}) {
        EXPECT_TRUE(log.Contains(lack)) << lack;
    }
    // Having no run machine shows that the scene was refused before any state of the run was
    // entered.
    EXPECT_EQ(Manager().RunMachine(), nullptr) << "no run starts";
}

TEST_F(TotalTankTest, AShellWithoutALifetimeOrABlastIsNamed) {
    Build();
    // TankShell comes first as the control: it must give no problems, which shows that swapping
    // the template is not itself a fault. The other shell must then be named as the wrong kind.
    for (const char* shell : {"TankShell", "Shell"}) {
        SCOPED_TRACE(shell);
        testsupport::SetFields(*Turret().gameObject()->GetComponent<game::Shoot>(), {{"_projectileTemplate", shell}});
        std::vector<std::string> problems = Manager().ContentProblems(nullptr);
        if (std::string(shell) == "TankShell") EXPECT_EQ(problems, std::vector<std::string>{});
        else EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& p) { return p.find("is not a TankProjectile") != std::string::npos; }));
    }
}

}  // namespace
}  // namespace minigametest
