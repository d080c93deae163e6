/*
 * Checks on the shipped content that animator parameters move real bones: a person's limbs through
 * idle, walk and run, a chest's lid, a player's leg across a pause, and the rendered picture of a
 * walk. The tests set a parameter or start a movement, let game time pass so the state can change,
 * then read transforms or pixels. Where an exact pose is needed, they jump to a point of the loop
 * with Play and take one step of zero seconds, which applies the pose without moving the clip on.
 */
#include "core/game/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/FlatPlaneNavMeshBackend.h"
#include "engine/navigation/NavMesh.h"
#include "support/EngineFixture.h"
#include "support/GameRoot.h"
#include "support/OffscreenFixture.h"
#include "world/character/BaseMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// An angle read back from a transform (0..360) as a signed one.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
// A leg swung forward pitches negative: -28 degrees may read back as 332, which Signed turns into
// -28 again.
float Pitch(const Transform* t) { return Signed(Transform::ToEuler(t->localRotation()).x); }

/// A person as the shipped content builds one: the person's graph on its root and the rig
/// below, in the player's look.
GameObject* MakePerson() {
    GameObject* person = GameObject::Create("Person");
    person->AddComponent<Animator>()->SetController(ContentStore::Instance().LoadAsset<AnimatorController>("animation/Player"));
    ContentStore::Instance().InstantiateDocument(
        {{"prefab", "CharacterRig"}, {"overrides", {{":CharacterCustomization.CharacterDefinition", "looks/Player"}}}},
        person->transform());
    return person;
}

// The path starts at the hips, so an arm needs its whole way down the spine, as in
// "Spine/Chest/UpperArm.L". Callers assert the result before they use it.
Transform* Bone(GameObject* person, const std::string& name) {
    return person->transform()->Find("CharacterRig/Armature/Hips/" + name);
}

class AnimatedCharactersTest : public testsupport::EngineTest {
protected:
    // The engine runs on the shipped content, so editing its clips, graphs or rig can change the
    // angles and heights expected below.
    AnimatedCharactersTest() : EngineTest(Engine::Options{PRANKELS_CONTENT_DIR}) {}
};

TEST_F(AnimatedCharactersTest, APersonIdlesWalksAndRunsByForwardSwingingLegsAndArmsAgainstEachOther) {
    GameObject* person = MakePerson();
    auto* animator = person->GetComponent<Animator>();
    Transform* leftLeg = Bone(person, "UpperLeg.L");
    Transform* rightLeg = Bone(person, "UpperLeg.R");
    Transform* leftArm = Bone(person, "Spine/Chest/UpperArm.L");
    ASSERT_TRUE(leftLeg && rightLeg && leftArm);
    struct Case {
        float forward;
        const char* state;
        float stride;  // the left leg's swing forward a quarter into the loop
    };
    // The cases share one person and run in order, so each also covers the change from the state
    // before it: Idle to Walk, then Walk to Run.
    for (const Case& c : {Case{0.0f, "Idle", 0.0f}, Case{0.5f, "Walk", 28.0f}, Case{1.0f, "Run", 42.0f}}) {
        SCOPED_TRACE(c.state);
        animator->SetFloat("Forward", c.forward);
        StepSeconds(1.5);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, c.state);
        // A quarter into the loop is where the stride is measured. For Walk the left leg is then
        // at -28 degrees and the right at +28; for Idle both are at 0, and the arm check is
        // skipped.
        animator->Play(c.state, 0, 0.25f);
        Step(1, 0.0f);
        EXPECT_NEAR(Pitch(leftLeg), -c.stride, 0.01f);
        EXPECT_NEAR(Pitch(rightLeg), c.stride, 0.01f);
        if (c.stride > 0.0f) EXPECT_GT(Pitch(leftArm), 10.0f) << "the arm swings back as its leg goes forward";
    }
    // Going from Run back to standing shows that no rotation of the running clip is left on the
    // leg.
    animator->SetFloat("Forward", 0.0f);
    StepSeconds(1.5);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_NEAR(Pitch(leftLeg), 0.0f, 1e-3f) << "standing, the legs are back as the rig was built";
}

TEST_F(AnimatedCharactersTest, TheChestsLidSwingsOpenOnItsHingeAndShutsAgain) {
    GameObject* chest = ContentStore::Instance().Instantiate("Chest");
    ASSERT_TRUE(chest);
    auto* animator = chest->GetComponent<Animator>();
    Transform* hinge = chest->transform()->Find("Model/Hinge");
    Transform* lid = chest->transform()->Find("Model/Hinge/Lid");
    ASSERT_TRUE(hinge && lid);
    const glm::vec3 shut = lid->position();
    EXPECT_NEAR(shut.y, 0.72f, 1e-5f);
    Step();

    animator->SetBool("Open", true);
    StepSeconds(1.0);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Open");
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared: 1 means the hinge stands at -105 degrees about X.
    EXPECT_NEAR(std::abs(glm::dot(hinge->localRotation(), Transform::FromEuler({-105, 0, 0}))), 1.0f, 1e-5f);
    EXPECT_GT(lid->position().y, shut.y + 0.2f) << "standing up behind the chest";
    EXPECT_LT(lid->position().z, -0.3f);

    animator->SetBool("Open", false);
    // One step is enough here, where opening was given a second: the closed state and the lid's
    // first position are expected at once.
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Closed");
    EXPECT_NEAR(glm::distance(lid->position(), shut), 0.0f, 1e-5f);
}

TEST_F(AnimatedCharactersTest, AWalkingPlayerHoldsItsPoseWhileTheGameIsPaused) {
    NavMesh::SetBackend(std::make_unique<FlatPlaneNavMeshBackend>(0.0f));
    testsupport::MakeGameRoot({"AudioManager"});
    GameObject* player = ContentStore::Instance().Instantiate("Player");
    ASSERT_TRUE(player);
    Step();
    // The target is 50 units off so that the player is still under way through the second of
    // walking and the 0.2 seconds after the pause.
    player->GetComponent<game::BaseMovement>()->MoveTo({0, 0, 50}, false);
    StepSeconds(1.0);
    auto* animator = player->GetComponent<Animator>();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Walk");
    Transform* leg = player->transform()->Find("Look/Model/Armature/Hips/UpperLeg.L");
    ASSERT_TRUE(leg);

    game::GameManager::Instance->SetPaused(true);
    // The pose is taken one step after pausing, so the comparison covers paused frames only. It is
    // an exact one: even a tiny advance of the clip would fail it.
    Step();
    const glm::quat held = leg->localRotation();
    StepSeconds(0.5);
    EXPECT_EQ(leg->localRotation(), held);

    game::GameManager::Instance->SetPaused(false);
    StepSeconds(0.2);
    EXPECT_NE(leg->localRotation(), held);
}

/// The shipped rig seen from its side, walking in place.
class WalkingRigPixelsTest : public testsupport::OffscreenTest {
protected:
    WalkingRigPixelsTest() : OffscreenTest(Engine::Options{PRANKELS_CONTENT_DIR}) {}

    /// The picture's rows from the ground up to a height in metres, as colours.
    std::vector<glm::ivec4> Band(float fromHeight, float toHeight) {
        std::vector<glm::ivec4> out;
        const int low = Row(fromHeight), high = Row(toHeight);
        // Each call renders anew, so the band shows the pose set last. Rows run from low up to,
        // but not including, high, and each from left to right, so two bands of the same heights
        // can be compared index by index.
        _renderer->Render();
        for (int y = low; y < high; ++y) {
            for (int x = 0; x < _width; ++x) out.push_back(testsupport::Bytes(_renderer->Pixel(x, y)));
        }
        return out;
    }
    // Projects a point above the world origin, where the person stands, and cuts the result to a
    // whole row. It needs _camera, which the test must set first.
    int Row(float height) const { return static_cast<int>(_camera->WorldToScreenPoint({0, height, 0}).y); }
    /// Shows the walk at a point of its loop.
    void WalkAt(Animator* animator, float normalizedTime) {
        animator->Play("Walk", 0, normalizedTime);
        Step(1, 0.0f);
    }

    Camera* _camera = nullptr;
};

TEST_F(WalkingRigPixelsTest, TwoFramesOfAWalkDifferWhereTheLegsAre) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    // From 3.5 units along +X the camera looks back along -X, so the legs swing across the picture
    // and not towards the viewer.
    eye->transform()->SetPosition({3.5f, 0.9f, 0});
    eye->transform()->SetEulerAngles({0, -90, 0});
    _camera = eye->AddComponent<Camera>();
    GameObject* person = MakePerson();
    auto* animator = person->GetComponent<Animator>();
    animator->SetFloat("Forward", 0.5f);  // stays in the walk
    Step();

    WalkAt(animator, 0.25f);  // the left foot forward, the right back
    const std::vector<glm::ivec4> stride = Band(0.0f, 0.85f);
    WalkAt(animator, 0.5f);  // the feet passing
    const std::vector<glm::ivec4> passing = Band(0.0f, 0.85f);
    ASSERT_EQ(stride.size(), passing.size());
    ASSERT_GT(stride.size(), 0u);
    int legs = 0, differ = 0;
    const glm::ivec4 sky = stride.front();  // the corner shows no one
    for (size_t i = 0; i < stride.size(); ++i) {
        // A pixel counts as leg when it differs from the background in the first picture. Changes
        // are counted both ways, where a leg left and where one arrived. With 100 leg pixels, at
        // least 51 must change.
        if (stride[i] != sky) ++legs;
        if (stride[i] != passing[i]) ++differ;
    }
    EXPECT_GT(legs, 40) << "the legs are in the picture";
    EXPECT_GT(differ, legs / 2) << "and have moved by more than half of what they cover";

    WalkAt(animator, 0.25f);
    EXPECT_EQ(Band(0.0f, 0.85f), stride) << "the same point of the loop, the same picture";
}

}  // namespace
