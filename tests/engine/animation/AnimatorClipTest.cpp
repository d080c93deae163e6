/*
 * Checks how animation clips move a transform through the states of an animator. The fixture
 * builds a body with an arm three levels down, an animator and an empty controller graph. A test
 * adds states, clips and transitions to the graph, calls Play to attach it and enter the first
 * state, then steps fixed frames and reads the arm's pose. The arm's rest pose differs from the
 * clips' poses, which shows when a clip is in charge and when it is not.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace engine;
using nlohmann::json;

namespace {

// Frames of 1/8 s keep the timing exact.
constexpr float kDt = 0.125f;

/// A body whose arm sits deep in a rig ("Model/Armature/Arm"), as a character's bones do,
/// with an authored rest pose the clips move it away from.
class AnimatorClipTest : public testsupport::EngineTest {
protected:
    AnimatorClipTest() {
        body = GameObject::Create("Body");
        Transform* parent = body->transform();
        for (const char* name : {"Model", "Armature", "Arm"}) {
            GameObject* child = GameObject::Create(name);
            child->transform()->SetParent(parent, false);
            parent = child->transform();
        }
        arm = parent;
        // The rest pose has to be in place before the animator first moves the arm, since that is
        // the pose it later puts back.
        arm->SetLocalPosition(kRest);
        animator = body->AddComponent<Animator>();
        graph = ContentStore::Instance().CreateAsset<AnimatorController>("Graph");
    }

    // With the length left at 0 the clip takes it from its last key, as KeyframeTest checks.
    static AnimationClip* Clip(const std::string& name, const json& tracks, float length = 0.0f) {
        return ContentStore::Instance().CreateAsset<AnimationClip>(name, {}, {{"_length", length}, {"_tracks", tracks}});
    }
    /// A clip holding the arm at one place and yaw.
    static AnimationClip* Still(const std::string& name, float x, float yaw) {
        // The path is just "Arm" although the arm lies under Model and Armature, so the target is
        // found at any depth below the body. One key at time 0 holds for the whole clip.
        return Clip(name, json::array({{{"path", "Arm"},
                                         {"position", {{{"time", 0}, {"value", {x, 0, 0}}}}},
                                         {"rotation", {{{"time", 0}, {"value", {0, yaw, 0}}}}}}}));
    }
    void Play() {
        animator->SetController(graph);
        // This step adds no time to the state: a test that steps 0.25 s afterwards sees the pose
        // at 0.25. The first state added is the default one.
        Step(1, kDt);  // enters the default state at 0
    }
    float Yaw() const { return Transform::ToEuler(arm->localRotation()).y; }

    static constexpr glm::vec3 kRest{0, 1, 0};
    GameObject* body;
    Transform* arm;
    Animator* animator;
    AnimatorController* graph;
};

struct Keyed {
    const char* name;
    bool loop;
    float stateLength;
    float seconds;
    float x;
    float yaw;
};

class KeyframeTest : public AnimatorClipTest, public ::testing::WithParamInterface<Keyed> {};

TEST_P(KeyframeTest, TheArmTakesThePoseOfTheStatesTime) {
    const Keyed& c = GetParam();
    // Position keys at 0, 0.5 and 1 (x 0, 1, 3); a quarter turn over the second; and a track
    // for a child this body lacks, which is skipped.
    AnimationClip* clip = Clip("Swing", json::array({
        {{"path", "Arm"},
         {"position", {{{"time", 0.5}, {"value", {1, 0, 0}}}, {{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", {3, 0, 0}}}}},
         {"rotation", {{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", {0, 90, 0}}}}}},
        {{"path", "Tail"}, {"position", {{{"time", 0}, {"value", {9, 9, 9}}}}}},
    }));
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    graph->AddState("Swing", c.stateLength, c.loop).SetClip("Swing", clip);
    Play();
    // Every duration in the table is a multiple of 1/8 s, so the cast cuts nothing off: 2.75 s is
    // 22 steps.
    Step(static_cast<int>(c.seconds / kDt), kDt);
    EXPECT_NEAR(arm->localPosition().x, c.x, 1e-4f);
    EXPECT_NEAR(arm->localPosition().y, 0.0f, 1e-6f) << "the whole channel is the clip's";
    EXPECT_NEAR(Yaw(), c.yaw, 1e-2f);
}

// At 0.75 the arm is halfway from x 1 to x 3, so x is 2 and the yaw is 0.75 of 90, or 67.5.
// Looping takes 2.75 back to 0.75. In a state 2 s long, 1 s is half of it, so the clip is read at
// 0.5.
INSTANTIATE_TEST_SUITE_P(HeldLoopedAndBetweenKeys, KeyframeTest,
                         ::testing::Values(Keyed{"BetweenTheFirstKeys", false, 1.0f, 0.25f, 0.5f, 22.5f},
                                           Keyed{"BetweenTheLastKeys", false, 1.0f, 0.75f, 2.0f, 67.5f},
                                           Keyed{"OnAKey", false, 1.0f, 0.5f, 1.0f, 45.0f},
                                           Keyed{"HeldAtTheEnd", false, 1.0f, 1.5f, 3.0f, 90.0f},
                                           Keyed{"LoopedOnce", true, 1.0f, 1.25f, 0.5f, 22.5f},
                                           Keyed{"LoopedTwice", true, 1.0f, 2.75f, 2.0f, 67.5f},
                                           Keyed{"StretchedOverALongerState", false, 2.0f, 1.0f, 1.0f, 45.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AnimatorClipTest, ACrossFadeBlendsBothPosesAndAStateWithoutAClipPutsTheRestPoseBack) {
    graph->AddParameter("Go", AnimatorParameterType::Trigger).AddParameter("Stop", AnimatorParameterType::Trigger);
    graph->AddState("Low", 1.0f, true).AddState("High", 1.0f, true).AddState("Rest", 1.0f, true);
    graph->SetClip("Low", Still("Low", 0.0f, 0.0f)).SetClip("High", Still("High", 2.0f, 90.0f));
    graph->AddTransition({"Low", "High", {{"Go", AnimatorConditionMode::If, 0}}, false, 1.0f, 0.5f, false});
    // A fade of 0 completes in the step that takes the trigger, so a single step is enough below.
    graph->AddTransition({"High", "Rest", {{"Stop", AnimatorConditionMode::If, 0}}, false, 1.0f, 0.0f, false});
    Play();
    EXPECT_EQ(arm->localPosition(), glm::vec3(0.0f));

    animator->SetTrigger("Go");
    Step(1, kDt);  // the fade starts: all Low still
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_NEAR(arm->localPosition().x, 0.0f, 1e-6f);
    // The weight is 0.25 / 0.5 = 0.5, which puts x halfway between 0 and 2 and the yaw halfway
    // between 0 and 90.
    Step(2, kDt);  // half of the 0.5 s fade
    EXPECT_NEAR(arm->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(Yaw(), 45.0f, 1e-2f);
    Step(2, kDt);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_NEAR(arm->localPosition().x, 2.0f, 1e-6f);

    animator->SetTrigger("Stop");
    Step(1, kDt);
    EXPECT_EQ(arm->localPosition(), kRest) << "the pose the arm had before the animator moved it";
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
}

TEST_F(AnimatorClipTest, AFrozenAnimatorLeavesThePoseAndTheTransformsAlone) {
    graph->AddParameter("Go", AnimatorParameterType::Trigger);
    graph->AddState("Low", 1.0f, true).AddState("High", 1.0f, true);
    graph->SetClip("Low", Clip("Sway", json::array({{{"path", "Arm"},
                                                     {"position", {{{"time", 0}, {"value", {0, 0, 0}}},
                                                                   {{"time", 1}, {"value", {4, 0, 0}}}}}}})));
    graph->SetClip("High", Still("High", 8.0f, 0.0f));
    // The 1 s fade is still running after three steps, and the clip in Low moves as well, so only
    // the speed of 0 can hold the arm still.
    graph->AddTransition({"Low", "High", {{"Go", AnimatorConditionMode::If, 0}}, false, 1.0f, 1.0f, false});
    Play();
    animator->SetTrigger("Go");
    Step(3, kDt);  // mid-fade, the sway moving too
    const glm::vec3 held = arm->localPosition();
    // The version also reveals a write of the same value, which comparing positions would miss.
    const uint64_t version = arm->Version();

    animator->SetSpeed(0.0f);  // what a paused mover does to its animator
    Step(8, kDt);
    EXPECT_EQ(arm->localPosition(), held);
    EXPECT_EQ(arm->Version(), version) << "nothing written, so nothing is skinned again";
    animator->SetSpeed(1.0f);
    Step(1, kDt);
    EXPECT_NE(arm->localPosition(), held);
}

TEST_F(AnimatorClipTest, TheTargetsAreFoundAgainWhenTheObjectComesBackWithAnotherRig) {
    graph->AddState("High", 1.0f, true).SetClip("High", Still("High", 2.0f, 0.0f));
    Play();
    EXPECT_EQ(arm->localPosition().x, 2.0f);

    body->SetActive(false);
    // The arm goes with the rig, so the arm pointer must not be used after this; the checks go
    // through the new object. Its place directly under the body also differs from the old depth.
    Object::Destroy(arm->transform()->parent()->parent()->gameObject());  // the whole rig
    Step(1, kDt);
    GameObject* other = GameObject::Create("Arm");
    other->transform()->SetParent(body->transform(), false);
    body->SetActive(true);
    Step(1, kDt);
    EXPECT_EQ(other->transform()->localPosition().x, 2.0f);
}

TEST_F(AnimatorClipTest, KeysThatAreNotTimesAreRefusedNamingTheClip) {
    // The capture starts before the clip is made because the complaints are logged while the asset
    // is being created.
    LogCapture log;
    const json tracks = json::array({{{"path", "Arm"}, {"position", {{{"time", -1}, {"value", {5, 0, 0}}}}}},
                                     {{"path", "Arm"}}});
    AnimationClip* clip = Clip("Broken", tracks, -2.0f);
    EXPECT_TRUE(log.Contains("Animation clip 'Broken': the length -2 is not a time"));
    EXPECT_TRUE(log.Contains("Animation clip 'Broken': the position of 'Arm' has a key at -1"));
    EXPECT_TRUE(log.Contains("Animation clip 'Broken': the track of 'Arm' has no keys"));
    graph->AddState("Broken", 1.0f, true).SetClip("Broken", clip);
    Play();
    Step(4, kDt);
    // With its only key refused the clip has nothing to apply, so the arm keeps its rest pose and
    // never reaches x 5.
    EXPECT_EQ(arm->localPosition(), kRest);
}

}  // namespace
