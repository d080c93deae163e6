#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessScript.h"
#include "app/KeyboardControls.h"
#include "app/PlayerCommands.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/input/UiInput.h"
#include "engine/platform/Preferences.h"
#include "flow/hud/PlayerControlsView.h"
#include "support/GameRoot.h"
#include "support/PlayerWorld.h"
#include "support/TempDataDirectory.h"
#include "world/interaction/InteractionBehaviour.h"
#include "world/triggers/MovementTypeTrigger.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

using namespace engine;

namespace app {
namespace {

/// Counts the action button's presses.
class Bell : public game::InteractionBehaviour {
public:
    int rings = 0;
    void Action() override { ++rings; }
};

/// The Detour field of the player fixture (a wall across the way, a pond beyond it) with the
/// fixture's HUD, played by a headless script.
class PlayerCommandsTest : public playertest::PlayerWorld {
protected:
    PlayerCommandsTest() {
        testsupport::MakeGameRoot({"InteractionManager"});
        GameObject* hud = ContentStore::Instance().Instantiate("Controls");
        SceneManager::Instance().DontDestroyOnLoad(hud);
        EXPECT_TRUE(SceneManager::Instance().LoadSceneNow("Field"));
        Step(2);
    }
    /// Runs the script to its end; the printed lines come back.
    std::string Run(const std::string& text) {
        HeadlessScript script = HeadlessScript::FromText(text);
        RegisterPlayerCommands(script);
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < 2000; ++frame) {
            status = script.Tick();
            if (status != HeadlessScript::Status::Running) break;
            Step();
        }
        error = script.Error();
        return testing::internal::GetCapturedStdout();
    }

    HeadlessScript::Status status = HeadlessScript::Status::Running;
    std::string error;
};

TEST_F(PlayerCommandsTest, TheStickWalksThePlayerAroundTheWallAndDumpObjectsShowsWhereItWent) {
    std::string out = Run(
        "dump-objects Player\n"
        "stick 0 1 1.5\n"
        "stick 1 0 3\n"
        "stick 0 -1 1.5\n"
        "dump-objects Player\n");
    ASSERT_EQ(status, HeadlessScript::Status::Finished) << error;
    std::istringstream lines(out);
    std::string before, after;
    std::getline(lines, before);
    std::getline(lines, after);
    EXPECT_EQ(before, "Walker (-6.00, 0.00, 0.00)");
    glm::vec3 at = FindWithTag("Player")->transform()->position();
    EXPECT_GT(at.x, 0.5f) << "past the wall at x = 0: " << after;
    EXPECT_LT(at.z, 4.0f);
    EXPECT_EQ(after, fmt::format("Walker ({:.2f}, {:.2f}, {:.2f})", at.x, at.y, at.z));
}

TEST_F(PlayerCommandsTest, ActionTapsTheActionButtonAndFailsWhenItCannotBePressed) {
    Run("action\n");
    EXPECT_EQ(status, HeadlessScript::Status::Failed);
    EXPECT_NE(error.find("action: "), std::string::npos) << error;

    auto* bell = GameObject::Create("Bell")->AddComponent<Bell>();
    bell->AddInteraction();
    Run("action\naction\n");
    EXPECT_EQ(status, HeadlessScript::Status::Finished) << error;
    EXPECT_EQ(bell->rings, 2);
}

TEST_F(PlayerCommandsTest, BadArgumentsFailWithTheirUsage) {
    for (const char* line : {"stick 1 0", "stick a 0 1", "stick 1 0 -1", "dump-objects"}) {
        SCOPED_TRACE(line);
        Run(std::string(line) + "\n");
        EXPECT_EQ(status, HeadlessScript::Status::Failed);
        EXPECT_NE(error.find(std::string(line).substr(0, 5)), std::string::npos) << error;
    }
}

TEST_F(PlayerCommandsTest, KeysHoldTheStickAndTheActionButtonAsAFingerWould) {
    Engine().AddModule(std::make_unique<KeyboardControls>());
    auto* bell = GameObject::Create("Bell")->AddComponent<Bell>();
    bell->AddInteraction();
    Step(2);
    game::MovementJoystick* stick = game::PlayerControlsView::Instance->Joystick();
    UiInput* input = UiInput::Instance();
    const glm::vec3 start = FindWithTag("Player")->transform()->position();

    input->KeyDown(KeyCode::W);
    input->KeyDown(KeyCode::LeftArrow);  // up and left together: a diagonal at full tilt
    StepSeconds(0.5);
    EXPECT_TRUE(stick->Dragging());
    EXPECT_NEAR(glm::length(stick->PointPosition()), 1.0f, 0.02f);
    EXPECT_LT(stick->PointPosition().x, -0.6f);
    EXPECT_GT(stick->PointPosition().y, 0.6f);
    input->KeyUp(KeyCode::W);
    input->KeyUp(KeyCode::LeftArrow);
    Step(2);
    EXPECT_FALSE(stick->Dragging());
    const glm::vec3 end = FindWithTag("Player")->transform()->position();
    EXPECT_LT(end.x, start.x - 0.5f);
    EXPECT_GT(end.z, start.z + 0.5f);

    input->KeyDown(KeyCode::Space);
    Step();
    EXPECT_EQ(bell->rings, 0);  // a press lands when the key comes back up, as a tap does
    input->KeyUp(KeyCode::Space);
    Step(2);
    EXPECT_EQ(bell->rings, 1);
}

TEST(TestZoneScriptTest, TheShippedTestZoneIsWalkedAroundItsWall) {
    testsupport::TempDataDirectory data;
    engine::Preferences::Reload();
    CommandLine line;
    line.headless = true;
    line.fast = true;
    line.scene = "TestZone";
    line.script = (testsupport::FixtureContent("scripts") / "test_zone_walk.txt").string();
    line.contentRoot = PRANKELS_CONTENT_DIR;
    testing::internal::CaptureStdout();
    int code = GameApp(line).Run();
    std::string out = testing::internal::GetCapturedStdout();
    engine::Preferences::Reload();
    ASSERT_EQ(code, 0);
    std::istringstream lines(out);
    std::string before, after;
    std::getline(lines, before);
    std::getline(lines, after);
    EXPECT_EQ(before, "Player (-8.00, 0.00, 0.00)");
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(after.c_str(), "Player (%f, %f, %f)", &x, &y, &z), 3) << after;
    EXPECT_GT(x, 3.0f) << "past the wall at x = -3 and into the flag area: " << after;
    EXPECT_LT(std::abs(z), 2.0f);
}

}  // namespace
}  // namespace app
