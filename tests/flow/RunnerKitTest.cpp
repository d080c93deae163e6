/*
 * Checks the runner kit in two parts: how a runner steers, runs and is stunned, and how a section
 * works with its props, power-ups and throw spots. The runner tests feed the stick once per step
 * and compare headings and positions. The section tests warp a walker through a trigger and
 * collect the raised events in one log, so their order is checked as well as their number.
 */
#include "flow/kits/runner/IActivate.h"
#include "flow/kits/runner/PowerUp.h"
#include "flow/kits/runner/RunnerMovement.h"
#include "flow/kits/runner/RunnerSection.h"
#include "flow/kits/runner/ThrowSpot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "support/ContentSnippet.h"
#include "support/PlayerWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace runnertest {

/// A prop that counts the section's calls.
class CountingProp : public engine::Component, public game::IActivate, public game::IReset {
public:
    void Activate() override { ++activations; }
    void Reset() override { ++resets; }
    int activations = 0;
    int resets = 0;
};
// Registers the type so that the section's JSON can name it as a component.
ENGINE_COMPONENT(CountingProp);

}  // namespace runnertest

namespace {

// Seconds per step: 60 steps make 1.2 seconds and 150 make 3.
constexpr float kStep = 0.02f;

// Degrees from +z towards +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The arguments
// are x before z for that reason.
float Heading(const engine::Transform* t) {
    glm::vec3 f = t->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class RunnerKitTest : public playertest::PlayerWorld {
protected:
    void SetUp() override { FlatGround(); }

    game::RunnerMovement* Runner(const glm::vec3& at) {
        auto* runner = testsupport::BuildFromJson<game::RunnerMovement>(
            {{"name", "Runner"},
             {"components",
              {{{"type", "NavMeshAgent"}, {"_radius", 0.4}},
               {{"type", "Animator"}, {"_controller", "animation/Person"}},
               {{"type", "CharacterDriver"}},
               {{"type", "RunnerMovement"}, {"_movementConfig", "movement/PlayerMovement"}}}}});
        // Placed through the agent, then stepped once, so a test starts from a settled position.
        runner->Agent()->Warp(at);
        Step(1, kStep);
        return runner;
    }

    // Uses the same sense as Heading, so facing 45 reads back as 45.
    static void Face(game::RunnerMovement* runner, float degrees) {
        runner->transform()->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    }
};

TEST_F(RunnerKitTest, PastALaneEdgeTheStickSteersAlongTheEdgeAStepFurtherAhead) {
    game::RunnerMovement* runner = Runner({4.5f, 0, 0});
    runner->ProcessStart();
    // Go is not set yet, so the runner turns on the spot and x stays 4.5. The expected heading is
    // atan2(0.5, 2.5), about 11.3 degrees. Steering for the point past the edge would give
    // atan2(1, 1.5), about 33.7.
    for (int i = 0; i < 60; ++i) {
        runner->ProcessMove({1, 0, 0});
        Step(1, kStep);
    }
    // (5.5, z + 1.5) is past the bound, so it steers for (5, z + 2.5): 0.5 across, 2.5 ahead.
    EXPECT_NEAR(Heading(runner->transform()), glm::degrees(std::atan2(0.5f, 2.5f)), 0.5f);

    runner->Go = true;
    // The stick keeps pushing outwards for 3 seconds while the runner moves, which would carry it
    // past x = 5 if the edge did not hold. The 0.05 allows for small overshoot.
    for (int i = 0; i < 150; ++i) {
        runner->ProcessMove({1, 0, 0});
        Step(1, kStep);
    }
    EXPECT_GT(runner->transform()->position().z, 3.0f);
    EXPECT_LE(runner->transform()->position().x, 5.05f) << "the runner stays inside the lane";
}

TEST_F(RunnerKitTest, InsideTheLaneTheStickSteersForThePointItPointsAt) {
    game::RunnerMovement* runner = Runner({0, 0, 0});
    runner->ProcessStart();
    for (int i = 0; i < 60; ++i) {
        runner->ProcessMove({-1, 0, 0});
        Step(1, kStep);
    }
    // The target lies 1 to the left and 1.5 ahead of the runner, which is about -33.7 degrees.
    EXPECT_NEAR(Heading(runner->transform()), glm::degrees(std::atan2(-1.0f, 1.5f)), 0.5f);
}

TEST_F(RunnerKitTest, LetGoTheRunnerStraightensUpAndWithoutGoItStandsStill) {
    game::RunnerMovement* runner = Runner({0, 0, 0});
    Face(runner, 45.0f);
    StepSeconds(1.0, kStep);
    EXPECT_NEAR(Heading(runner->transform()), 45.0f, 0.01f) << "without Go it neither turns nor runs";
    EXPECT_NEAR(glm::length(runner->transform()->position()), 0.0f, 1e-4f);

    // No stick input is given, so the return from 45 degrees to 0 is the runner's own doing once
    // Go is set.
    runner->Go = true;
    StepSeconds(1.0, kStep);
    EXPECT_NEAR(Heading(runner->transform()), 0.0f, 0.5f);
    EXPECT_GT(runner->transform()->position().z, 1.0f);
}

TEST_F(RunnerKitTest, AStunRaisesCrashAndHoldsTheRunnerAndItsSteering) {
    game::RunnerMovement* runner = Runner({0, 0, 0});
    runner->Go = true;
    std::vector<std::string> log;
    // The handler logs the state it finds. "crash" as the first entry therefore means Crash is
    // raised before the runner counts as stunned, and OnStunned follows it.
    engine::Subscription crash = runner->Crash.Subscribe([&] { log.push_back(runner->Stunned() ? "stunned" : "crash"); });
    engine::Subscription stunned = runner->OnStunned.Subscribe([&] { log.push_back("OnStunned"); });
    runner->Stun(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"crash", "OnStunned"}));
    glm::vec3 at = runner->transform()->position();
    runner->ProcessStart();
    // 25 steps are half a second, well inside the 1 second stun, so neither Go nor the sideways
    // stick may have an effect.
    for (int i = 0; i < 25; ++i) {
        runner->ProcessMove({1, 0, 0});
        Step(1, kStep);
    }
    EXPECT_NEAR(glm::length(runner->transform()->position() - at), 0.0f, 1e-4f);
    EXPECT_NEAR(Heading(runner->transform()), 0.0f, 1e-3f);
}

class RunnerSectionTest : public playertest::PlayerWorld {
protected:
    // Builds a section whose trigger is 6 wide and 6 long around z = 10, so it spans x from -3 to
    // 3 and z from 7 to 13. It holds one active prop, one inactive prop and a berry on the centre
    // line. The walker comes last and starts at z = 0, outside the trigger, so the log is empty
    // when a test begins.
    void SetUp() override {
        FlatGround();
        section = testsupport::BuildFromJson<game::RunnerSection>(
            {{"name", "Section"},
             {"position", {0, 1, 10}},
             {"components",
              {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {6, 2, 6}}}, {{"type", "RunnerSection"}}}},
             {"children",
              {{{"name", "Prop"}, {"components", {{{"type", "CountingProp"}}}}},
               {{"name", "Asleep"}, {"active", false}, {"components", {{{"type", "CountingProp"}}}}},
               {{"name", "Berry"},
                {"position", {0, 0, 2}},
                {"components",
                 {{{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 0.5}},
                  {{"type", "VFXSpawn"}},
                  {{"type", "PowerUp"}, {"_model", "Section/Berry/Model"}, {"AddScore", true}}}},
                {"children", {{{"name", "Model"}}}}}}}});
        // The events are static and shared by all sections, so the handlers check which one raised
        // them. The handles go into a member to keep the subscriptions alive after SetUp returns.
        subscriptions.push_back(game::RunnerSection::ActivateSection.Subscribe([this](game::RunnerSection* s) {
            EXPECT_EQ(s, section);
            log.push_back("activate");
        }));
        subscriptions.push_back(game::RunnerSection::ResetSection.Subscribe([this](game::RunnerSection* s) {
            EXPECT_EQ(s, section);
            log.push_back("reset");
        }));
        subscriptions.push_back(game::PowerUp::PowerUpPickedUp.Subscribe([this] { log.push_back("picked up"); }));
        walker = Walker({0, 0, 0});
        Step(1, kStep);
    }

    runnertest::CountingProp* Prop(const char* name) const {
        return section->transform()->Find(name)->gameObject()->GetComponent<runnertest::CountingProp>();
    }
    /// Walks the player along x = `x` from z = 0 to z = 20, through the section.
    void RunThrough(float x = 0.0f) {
        // Moves 0.2 per step, small against the 6 long trigger and the berry 1 across, so neither
        // is jumped over. A second run starts with one warp from z = 20 back to 0, with no step
        // ending inside the section.
        for (int i = 0; i <= 100; ++i) {
            walker->Agent()->Warp({x, 0, 0.2f * static_cast<float>(i)});
            Step(1, kStep);
        }
    }

    game::RunnerSection* section = nullptr;
    game::BaseMovement* walker = nullptr;
    std::vector<std::string> log;
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(RunnerSectionTest, TheSectionReportsEnteringWhileInactiveAndLeavingWhileActiveOnly) {
    // At x = 2.5 the walker is inside the trigger, whose half width is 3, but clear of the berry
    // at x = 0, so no pick-up enters the log.
    RunThrough(2.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"activate"})) << "leaving an inactive section raises nothing";
    log.clear();
    // Entering only announced the section and left it inactive. Activating it is up to the
    // listener, here the test.
    section->Activate();
    RunThrough(2.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"reset"})) << "entering an active section raises nothing";
    EXPECT_TRUE(section->IsActive()) << "the event leaves the section as it is";
}

TEST_F(RunnerSectionTest, ActivateAndResetReachTheActivePropsOnceInTheirStates) {
    runnertest::CountingProp* prop = Prop("Prop");
    // Each call counts only in the state it fits: a reset before activation is ignored, the second
    // Activate finds the section already active, and the second Reset finds it inactive again.
    section->Reset();
    EXPECT_EQ(prop->resets, 0) << "an inactive section does not reset";
    section->Activate();
    section->Activate();
    EXPECT_EQ(prop->activations, 1);
    section->Reset();
    section->Reset();
    EXPECT_EQ(prop->resets, 1);
    EXPECT_EQ(Prop("Asleep")->activations, 0) << "props asleep when the section started are not collected";
}

TEST_F(RunnerSectionTest, APowerUpIsTakenOnceAndComesBackWithItsSectionsReset) {
    engine::GameObject* model = section->transform()->Find("Berry/Model")->gameObject();
    auto* trigger = section->transform()->Find("Berry")->gameObject()->GetComponent<engine::Collider>();
    // Activated before the run, so entering logs nothing. The walk along x = 0 then meets the
    // berry first and leaves the section afterwards, giving "picked up" and then "reset".
    section->Activate();
    RunThrough();
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(trigger->enabled());
    // No minigame runs here, so it scores nothing and is still announced.
    EXPECT_EQ(log, (std::vector<std::string>{"picked up", "reset"}));
    // The "reset" in the log was only the event. The berry stays taken until the section itself is
    // reset here.
    section->Reset();
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(trigger->enabled());
}

TEST_F(RunnerSectionTest, AnActiveSectionsThrowSpotsAnnounceTheirPrankelToAllOrOnlyToTheirOwnListeners) {
    // Stands at z = 40, far from the walker, so only the calls below act on it. One spot gives its
    // prankel by name and the other by number, where 1 is Tobbin, so both forms are read.
    auto* spots = testsupport::BuildFromJson<game::RunnerSection>(
        {{"name", "Spots"},
         {"position", {0, 0, 40}},
         {"components", {{{"type", "BoxCollider"}, {"_isTrigger", true}}, {{"type", "RunnerSection"}}}},
         {"children",
          {{{"name", "Shared"}, {"position", {1, 0, 0}}, {"components", {{{"type", "ThrowSpot"}, {"PrankelToThrow", "Pellow"}}}}},
           {{"name", "Own"},
            {"position", {-1, 0, 0}},
            {"components", {{{"type", "ThrowSpot"}, {"PrankelToThrow", 1}, {"IsStaticEvent", false}}}}}}}});
    auto spot = [&](const char* name) {
        return spots->transform()->Find(name)->gameObject()->GetComponent<game::ThrowSpot>();
    };
    std::vector<std::pair<game::ThrowSpot::Prankel, engine::Transform*>> shared, own;
    subscriptions.push_back(game::ThrowSpot::TriggerStatic.Subscribe(
        [&](game::ThrowSpot::Prankel prankel, engine::Transform* at) { shared.emplace_back(prankel, at); }));
    subscriptions.push_back(spot("Own")->Trigger.Subscribe(
        [&](game::ThrowSpot::Prankel prankel, engine::Transform* at) { own.emplace_back(prankel, at); }));
    // The section collects its children when it starts, so it needs a step before Activate can
    // reach the spots.
    Step(1, kStep);
    spots->Activate();
    // Exactly one entry in each list shows that the spot with IsStaticEvent off stays out of the
    // shared event.
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].first, game::ThrowSpot::Prankel::Pellow);
    EXPECT_EQ(shared[0].second, spot("Shared")->transform());
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].first, game::ThrowSpot::Prankel::Tobbin);
    EXPECT_EQ(own[0].second, spot("Own")->transform());
    spots->Reset();
    // The lists still hold the one entry each from Activate.
    EXPECT_EQ(shared.size() + own.size(), 2u) << "a reset announces nothing";
}

}  // namespace
