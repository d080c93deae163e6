/*
 * Covers small helpers: mapping viewport, screen and world points onto a canvas, layer masks and
 * list swaps, a stored pose, a group of animators and a position follower. The canvas tests share
 * a fixture that fixes the screen size and resets it afterwards. The others build their own
 * objects and call Step where a component needs a frame to act.
 */
#include "core/utils/AnimatorSynchroniser.h"
#include "core/utils/CanvasPositioningExtensions.h"
#include "core/utils/Extensions.h"
#include "core/utils/FollowPosition.h"
#include "core/utils/InitialTransform.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiTestWorld.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

class CanvasPositionTest : public uitest::UiTest {
protected:
    CanvasPositionTest() {
        // The size is set before the canvas is made and stepped, because the expected positions
        // below are worked out from 800 by 400.
        Screen::SetResolution(800, 400);
        canvas = MakeCanvas();
        Step();
    }
    ~CanvasPositionTest() override { Screen::Reset(); }
    Canvas* canvas;
};

TEST_F(CanvasPositionTest, ViewportAndScreenPointsMapToPositionsFromTheCanvasCentre) {
    struct Case {
        glm::vec3 viewport, canvas;
    };
    // Positions are measured from the canvas centre: viewport {1, 1} is half the size away on both
    // axes, which gives {400, 200}.
    for (const Case& c : {Case{{0.5f, 0.5f, 0}, {0, 0, 0}}, Case{{1, 1, 0}, {400, 200, 0}}, Case{{0, 0, 0}, {-400, -200, 0}}}) {
        EXPECT_EQ(CanvasPositioningExtensions::ViewportToCanvasPosition(canvas, c.viewport), c.canvas);
    }
    EXPECT_EQ(CanvasPositioningExtensions::ScreenToCanvasPosition(canvas, {0, 0, 0}), glm::vec3(-400, -200, 0));
    // 600 of 800 is 0.75 and 100 of 400 is 0.25, so the point lies a quarter of the width right of
    // centre and a quarter of the height below it: {200, -100}.
    EXPECT_EQ(CanvasPositioningExtensions::ScreenToCanvasPosition(canvas, {600, 100, 0}), glm::vec3(200, -100, 0));
}

TEST_F(CanvasPositionTest, WorldPointsGoThroughTheMainCameraWhenNoneIsGiven) {
    GameObject* cam = GameObject::Create("Cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    EXPECT_EQ(CanvasPositioningExtensions::WorldToCanvasPosition(canvas, {0, 0, 10}), glm::vec3(0, 0, 0));
    // With the camera gone the call gives zero. That equals the result above, where the point lies
    // straight ahead of the camera.
    Object::Destroy(cam);
    Step();
    EXPECT_EQ(CanvasPositioningExtensions::WorldToCanvasPosition(canvas, {0, 0, 10}), glm::vec3(0));
}

TEST(ExtensionsTest, LayerMasksTakeTheLayerModulo32AndSwapExchangesInPlace) {
    EXPECT_TRUE(Extensions::Contains(LayerMask(8), 3));
    // The mask 8 has bit 3 set, and 35 modulo 32 is 3, so layer 35 counts as contained.
    EXPECT_TRUE(Extensions::Contains(LayerMask(8), 35));
    EXPECT_FALSE(Extensions::Contains(LayerMask(8), 4));
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(&Extensions::Swap(list, 0, 2), &list);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    Extensions::Swap(list, 1, 1);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

class UtilitiesTest : public testsupport::EngineTest {};

TEST_F(UtilitiesTest, AnInitialTransformPutsThePoseBackButNotTheScale) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* go = GameObject::Create("Thing");
    // Passing false keeps the local values, so the child at {1, 2, 3} under a parent at x = 10 has
    // the world position {11, 2, 3}.
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition({1, 2, 3});
    go->transform()->SetLocalEulerAngles({0, 90, 0});
    InitialTransform initial(go->transform());
    go->transform()->SetPosition({-5, -5, -5});
    go->transform()->SetEulerAngles({0, 10, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    initial.Reset();
    EXPECT_NEAR(glm::length(go->transform()->position() - glm::vec3(11, 2, 3)), 0.0f, 1e-4);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(go->transform()->localScale(), glm::vec3(2));
    // Moving the parent separates the two resets: the stored local pose now gives the world
    // position {1, 2, 3}, where the stored world pose would give {11, 2, 3}.
    parent->transform()->SetPosition({0, 0, 0});
    initial.ResetLocal();
    EXPECT_NEAR(glm::length(go->transform()->position() - glm::vec3(1, 2, 3)), 0.0f, 1e-4);
}

TEST_F(UtilitiesTest, TheSynchroniserDrivesEveryActiveAnimatorBelowItAndReadsTheFirst) {
    GameObject* root = GameObject::Create("Rig");
    auto* first = root->AddComponent<Animator>();
    GameObject* child = GameObject::Create("Arm");
    child->transform()->SetParent(root->transform());
    auto* second = child->AddComponent<Animator>();
    GameObject* off = GameObject::Create("Off");
    off->transform()->SetParent(root->transform());
    auto* asleep = off->AddComponent<Animator>();
    // Switched off before the synchroniser is added, so this animator is left out of the list and
    // keeps its default of 0.
    off->SetActive(false);
    auto* sync = root->AddComponent<AnimatorSynchroniser>();
    Step();
    EXPECT_EQ(sync->Animators(), (std::vector<Animator*>{first, second}));
    sync->SetInteger("Mood", 3);
    sync->SetBool("Happy", true);
    EXPECT_EQ(second->GetInteger("Mood"), 3);
    EXPECT_EQ(asleep->GetInteger("Mood"), 0);
    EXPECT_TRUE(sync->GetBool("Happy"));
    // Set directly on the second animator, past the synchroniser, so the first still holds 0.
    second->SetFloat("Speed", 2.0f);
    EXPECT_EQ(sync->GetFloat("Speed"), 0.0f);  // reads come from the first
}

TEST_F(UtilitiesTest, FollowPositionKeepsTheOffsetFromItsTargetWhileItHasOne) {
    GameObject* target = GameObject::Create("Target");
    auto* follow = GameObject::Create("Follower")->AddComponent<FollowPosition>();
    testsupport::SetFields(*follow, {{"Target", "Target"}, {"Offset", {0, 2, 0}}});
    target->transform()->SetLocalPosition({3, 0, 1});
    Step();
    EXPECT_EQ(follow->transform()->localPosition(), glm::vec3(3, 2, 1));
    // Without a target the follower stays at its last position, {3, 0, 1} plus the offset {0, 2,
    // 0}, although the old target moves.
    follow->SetTarget(nullptr);
    target->transform()->SetLocalPosition({0, 0, 0});
    Step();
    EXPECT_EQ(follow->transform()->localPosition(), glm::vec3(3, 2, 1));
}

}  // namespace
}  // namespace game
