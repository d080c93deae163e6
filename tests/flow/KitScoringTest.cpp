/*
 * Sends balls and a runner through trigger colliders with real physics steps and checks the score
 * events, pop-up places and streak that follow. The set-up opens the fixture minigame, plays
 * through its intro and only then subscribes to the pop-up event, so the two recorded lists hold
 * what the test body causes. The tests build their pieces from JSON, let something move into a
 * trigger, and compare the lists and the manager's streak with what they expect.
 */
#include "MinigameFixture.h"

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "flow/kits/golf/GolfBall.h"
#include "flow/kits/golf/GolfHole.h"
#include "flow/kits/golf/Golfer.h"
#include "flow/kits/golf/ScoreTarget.h"
#include "flow/kits/runner/PowerUp.h"
#include "support/ContentSnippet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The kits' scoring pieces in the fixture minigame's scene while its run plays: what each
/// adds to the score and the streak, and where its pop-up shows. They stand in a lane clear of
/// the scene's player and door.
class KitScoringTest : public flowtest::MinigameTest {
protected:
    // The z shared by the triggers, the balls and the runner; travel is along x at a height of 1.
    static constexpr float kLane = -8.0f;

    void SetUp() override {
        Open();
        PlayThroughIntro();
        // Points and transform are pushed by the same call, so one index in both lists describes
        // one event.
        shown = game::MinigameManager::OnShowScore.Subscribe(
            [this](game::ScoreType, int score, engine::Transform* at, game::StreakType, float) {
                scores.push_back(score);
                popUps.push_back(at);
            });
    }

    /// A ball with no gravity, tagged and rolling along +x at the speed.
    game::GolfBall* RollingBall(const std::string& tag, float x, float speed) {
        auto* ball = testsupport::BuildFromJson<game::GolfBall>(
            {{"name", "Ball"},
             {"tag", tag},
             {"position", {x, 1, kLane}},
             {"components",
              {{{"type", "Rigidbody"}, {"_useGravity", false}, {"_drag", 0.0}},
               {{"type", "SphereCollider"}, {"_radius", 0.1}},
               {{"type", "GolfBall"}}}}});
        Step(1, 0.02f);
        // With gravity off and drag at 0 the speed holds, so distance is speed times time: 3.0 for
        // 0.3 s carries a ball from x = -1.0 to about -0.1.
        ball->Rigidbody()->SetVelocity({speed, 0, 0});
        return ball;
    }

    // Held as a member so that listening goes on after SetUp returns.
    engine::Subscription shown;
    std::vector<int> scores;
    std::vector<engine::Transform*> popUps;
};

TEST_F(KitScoringTest, AScoreTargetCountsBallsFasterThanATenthAndCanRemoveThem) {
    auto* target = testsupport::BuildFromJson<game::ScoreTarget>(
        {{"name", "Gate"},
         {"position", {0, 1, kLane}},
         {"components",
          {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {0.5, 2, 2}}},
           {{"type", "ScoreTarget"}, {"_destroyOnComplete", true}, {"_destroyDelay", 0.5}}}}});
    int hits = 0;
    engine::Subscription hit = target->ScoreTargetHit.Subscribe([&](game::ScoreTarget*) { ++hits; });
    int enterLists = 0;
    target->TriggerEnter.AddListener([&] { ++enterLists; });

    engine::Ref<game::GolfBall> slow = RollingBall("Objective", -0.6f, 0.1f);
    StepSeconds(1.0, 0.02f);
    EXPECT_EQ(hits, 0) << "a ball at a tenth does not count";
    EXPECT_TRUE(scores.empty());
    engine::Object::Destroy(slow->gameObject());

    int streak = Manager().Streak();
    // Held by a Ref because the target destroys this ball and the last check on it asks whether it
    // is gone. The gate's near face is at x = -0.25 and the ball's radius is 0.1, so they touch
    // when its centre passes -0.35, about 0.22 s into the roll.
    engine::Ref<game::GolfBall> fast = RollingBall("Objective", -1.0f, 3.0f);
    StepSeconds(0.3, 0.02f);
    EXPECT_EQ(hits, 1);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_GT(scores[0], 0) << "a minor award by default";
    EXPECT_EQ(popUps[0], fast->transform()) << "the pop-up shows at the ball";
    EXPECT_EQ(Manager().Streak(), streak + 1);
    EXPECT_EQ(enterLists, 0) << "the inherited enter lists are not raised";
    // Contact at about 0.22 s plus the 0.5 s delay gives about 0.72 s, inside the 0.8 s stepped by
    // now. At 0.3 s the ball still existed, which the pop-up comparison above relies on.
    StepSeconds(0.5, 0.02f);
    EXPECT_FALSE(fast) << "removed after its delay";

    // Same start and speed as the ball that counted, so the tag alone keeps the hits at 1.
    RollingBall("Golf Ball", -1.0f, 3.0f);
    StepSeconds(0.5, 0.02f);
    EXPECT_EQ(hits, 1) << "only objective balls count";
}

TEST_F(KitScoringTest, ASunkBallScoresAMinorAwardAtTheHoleAndGrowsTheStreak) {
    engine::GameObject* hole = testsupport::BuildFromJson(
        {{"name", "Hole"},
         {"position", {0, 1, kLane}},
         {"components", {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {0.4, 0.4, 0.4}}}, {{"type", "GolfHole"}}}}});
    int streak = Manager().Streak();
    std::vector<game::GolfBall*> sunk;
    engine::Subscription heard = game::GolfHole::BallInHole.Subscribe([&](game::GolfBall* ball) { sunk.push_back(ball); });
    game::GolfBall* ball = RollingBall("Golf Ball", -1.0f, 1.5f);
    // The hole's near face is at x = -0.2, so the ball touches it after about 0.47 s of the
    // second.
    StepSeconds(1.0, 0.02f);
    // Comparing the whole list checks both that this ball was announced and that it was announced
    // once.
    EXPECT_EQ(sunk, (std::vector<game::GolfBall*>{ball}));
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_GT(scores[0], 0);
    EXPECT_EQ(popUps[0], hole->transform());
    EXPECT_EQ(Manager().Streak(), streak + 1);
}

TEST_F(KitScoringTest, AGolferSinkingItsOwnShotCostsAMinorAwardAndBreaksTheStreak) {
    engine::GameObject* hole = testsupport::BuildFromJson(
        {{"name", "Hole"},
         {"position", {0, 1, kLane}},
         {"components", {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {0.4, 0.4, 0.4}}}, {{"type", "GolfHole"}}}}});
    // Stands 3 units to the side of the lane, out of the ball's way. It carries an AimAbility
    // because the ball is given the golfer's aim below.
    auto* golfer = testsupport::BuildFromJson<game::Golfer>(
        {{"name", "Golfer"}, {"position", {-3, 1, kLane + 3}}, {"components", {{{"type", "AimAbility"}}, {{"type", "Golfer"}}}}});
    RollingBall("Golf Ball", -1.0f, 1.5f);  // a first sunk ball, so there is a streak to break
    StepSeconds(1.0, 0.02f);
    ASSERT_GT(Manager().Streak(), 0);
    // Empties both lists so that index 0 belongs to the owned ball and not to the first one.
    scores.clear();
    popUps.clear();
    // Starts at rest so that its owner and golfer are set before it can reach the hole. Those two
    // are what turn the award from a gain, as for the unowned ball before it, into a loss.
    game::GolfBall* ball = RollingBall("Golf Ball", -1.0f, 0.0f);
    ball->SetOwner(golfer);
    ball->SetGolfer(golfer->Aim());
    ball->Rigidbody()->SetVelocity({1.5f, 0, 0});
    StepSeconds(1.0, 0.02f);
    ASSERT_TRUE(ball->BallInHole());
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_LT(scores[0], 0);
    EXPECT_EQ(popUps[0], hole->transform());
    EXPECT_EQ(Manager().Streak(), 0);
}

TEST_F(KitScoringTest, TakingAPowerUpGrowsTheStreakWithItsAwardShownAtTheModel) {
    testsupport::BuildFromJson({{"name", "Berry"},
                                {"position", {0, 1, kLane}},
                                {"components",
                                 {{{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 0.5}},
                                  {{"type", "VFXSpawn"}},
                                  {{"type", "PowerUp"}, {"_model", "Berry/Model"}, {"AddScore", true}, {"Score", "AddMinor"}}}},
                                {"children", {{{"name", "Model"}, {"position", {0, 0.5, 0}}}}}});
    // The child named by the power-up's model path, half a unit above its root. The pop-up has to
    // carry this transform and not the root's.
    engine::Transform* model = engine::FindObjectOfType<game::PowerUp>()->transform()->Find("Model");
    int streak = Manager().Streak();
    engine::GameObject* runner = engine::GameObject::Create("Runner");
    runner->SetTag("Player");
    runner->transform()->SetPosition({-3, 1, kLane});
    runner->AddComponent<engine::CapsuleCollider>();
    // The runner is moved through its transform, so its body is kinematic and physics does not
    // steer it.
    runner->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Sixty moves of 0.1 take the runner from x = -3 to 3, in and out of the berry's sphere. The
    // sphere is 1.0 wide, so no move can jump over it, and the whole pass must give one award.
    for (int i = 0; i < 60; ++i) {
        runner->transform()->Translate({0.1f, 0, 0});
        Step(1, 0.02f);
    }
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_GT(scores[0], 0);
    EXPECT_EQ(popUps[0], model);
    EXPECT_EQ(Manager().Streak(), streak + 1);
}

}  // namespace
