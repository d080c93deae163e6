/*
 * Checks how an engine camera maps between world, viewport and screen space, how the main camera
 * is chosen, and how a CameraBrain drives a camera from virtual cameras. Each test builds its
 * objects in a fresh fixture. The brain tests then step frames, because the camera's transform
 * takes a virtual camera's pose only when a frame runs. Expected positions are worked out by hand
 * from simple offsets and right angles.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public testsupport::EngineTest {
protected:
    // Camera::main() goes by the "MainCamera" tag, so passing false gives a camera that it must
    // pass over.
    Camera* MakeCamera(const char* name, bool main = true) {
        GameObject* go = GameObject::Create(name);
        if (main) go->SetTag("MainCamera");
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectionsRoundTrip) {
    Camera* camera = MakeCamera("Main");
    camera->SetFieldOfView(90);
    camera->transform()->SetPosition({1, 2, 3});
    camera->transform()->SetEulerAngles({0, 90, 0});  // looking along +X

    // The point is 10 units ahead of (1, 2, 3) along +X, so it lands in the centre with its depth
    // as z. The screen values follow from 1920 by 1080: 0.25 * 1920 = 480 and 0.75 * 1080 = 810.
    ExpectNear(camera->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
    ExpectNear(camera->WorldToViewportPoint({11, 12, 3}), {0.5f, 1, 10});  // the top edge at 45 degrees
    ExpectNear(camera->WorldToScreenPoint({11, 2, 3}), {960, 540, 10});
    ExpectNear(camera->ViewportToScreenPoint({0.25f, 0.75f, 4}), {480, 810, 4});

    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic);
        camera->SetOrthographic(orthographic);
        for (glm::vec3 world : {glm::vec3(6, -1, 7), glm::vec3(20, 5, -2), glm::vec3(3, 2, 3.5f)}) {
            glm::vec3 screen = camera->WorldToScreenPoint(world);
            ExpectNear(camera->ScreenToWorldPoint(screen), world);
        }
        Ray ray = camera->ScreenPointToRay({300, 200, 0});
        glm::vec3 along = ray.GetPoint(25);
        glm::vec3 s = camera->WorldToScreenPoint(along);
        EXPECT_NEAR(s.x, 300, 1e-2f);
        EXPECT_NEAR(s.y, 200, 1e-2f);
    }

    // A square screen makes the half width equal the orthographic size, 5. The point lies 5 up and
    // 5 to the left, so it falls on the top left corner, (0, 1).
    Screen::SetResolution(1000, 1000);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    ExpectNear(camera->WorldToViewportPoint({11, 7, 3 + 5}), {0, 1, 10});  // looking along +X, left is +Z
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMain) {
    MakeCamera("Minimap", false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), first);
    // The choice follows the current state: deactivating the first tagged camera hands the role to
    // the second.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(CameraTest, TheBrainFollowsTheCurrentVirtualCamera) {
    Camera* camera = MakeCamera("Main");
    auto* brain = camera->gameObject()->AddComponent<CameraBrain>();
    auto rig = [](const char* name, glm::vec3 at, int priority) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->transform()->SetPosition(at);
        v->SetPriority(priority);
        return v;
    };
    VirtualCamera* overview = rig("Overview", {0, 10, 0}, 10);
    VirtualCamera* closeUp = rig("CloseUp", {5, 1, 0}, 5);
    closeUp->SetFieldOfView(30);
    Step();
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 10, 0));
    EXPECT_EQ(brain->ActiveVirtualCamera(), overview);

    closeUp->SetPriority(100);
    Step();
    EXPECT_EQ(camera->transform()->position(), glm::vec3(5, 1, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 30);

    brain->SetDefaultBlendSeconds(1);
    // Priority 0 drops below the overview's 10, so the brain goes back to it, now over one second.
    // Half way from (5, 1, 0) to (0, 10, 0) is (2.5, 5.5, 0).
    closeUp->SetPriority(0);
    StepSeconds(0.5, 0.125f);
    ExpectNear(camera->transform()->position(), {2.5f, 5.5f, 0});  // half way through an eased blend
    EXPECT_TRUE(brain->IsBlending());
    StepSeconds(0.5, 0.125f);
    EXPECT_EQ(camera->transform()->position(), glm::vec3(0, 10, 0));
}

TEST_F(CameraTest, AFollowingVirtualCameraKeepsItsOffsetFromTheTargetInTheSameFrame) {
    Camera* camera = MakeCamera("Main");
    camera->gameObject()->AddComponent<CameraBrain>();
    GameObject* player = GameObject::Create("Player");
    auto* follow = GameObject::Create("Follow")->AddComponent<VirtualCamera>();
    follow->transform()->SetEulerAngles({50, 0, 0});
    follow->SetFollow(player->transform());
    follow->SetFollowOffset({0, 12, -10});
    Step();
    ExpectNear(camera->transform()->position(), {0, 12, -10});
    // One step must be enough: (3, 0, 4) plus the offset (0, 12, -10) gives (3, 12, -6). The
    // follower's 50 degree pitch does not turn the offset.
    player->transform()->SetPosition({3, 0, 4});
    Step();
    ExpectNear(camera->transform()->position(), {3, 12, -6});
    ExpectNear(camera->transform()->eulerAngles(), {50, 0, 0});
}

}  // namespace
