/*
 * Checks the script commands that drive the player, and the keyboard controls, against a small
 * fixture world. Run parses a script and ticks it with a world step between ticks, leaving the
 * outcome in status and error and returning the printed text. Tests set up bells, hens or a timing
 * meter first, then read their counters, the meter's results or the player's position afterwards.
 * The last test instead plays a script through GameApp on the shipped content.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessScript.h"
#include "app/KeyboardControls.h"
#include "app/PlayerCommands.h"
#include "engine/content/ContentStore.h"
#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/input/UiInput.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Slider.h"
#include "engine/util/Random.h"
#include "flow/hud/PlayerControlsView.h"
#include "flow/minigame/TimingMeterController.h"
#include "support/ContentSnippet.h"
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

/// A hen that walks off at a steady pace and offers itself on the action button while the
/// player is within reach; a press catches it.
class Hen : public game::InteractionBehaviour {
public:
    glm::vec3 velocity{0.0f};
    float reach = 0.8f;
    int caught = 0;
    // Moves first and measures afterwards, so the offer follows this frame's position. The
    // interaction is added again on every frame in reach and removed on every frame out of it,
    // without tracking changes; having no player counts as out of reach.
    void Update() override {
        transform()->SetPosition(transform()->position() + velocity * Time::deltaTime);
        GameObject* player = FindWithTag("Player");
        const bool near = player && glm::distance(player->transform()->position(), transform()->position()) < reach;
        if (near) {
            AddInteraction();
        } else {
            RemoveInteraction();
        }
    }
    void Action() override { ++caught; }
};

/// The Detour field of the player fixture (a wall across the way, a pond beyond it) with the
/// fixture's HUD, played by a headless script.
class PlayerCommandsTest : public playertest::PlayerWorld {
protected:
    PlayerCommandsTest() {
        testsupport::MakeGameRoot({"InteractionManager"});
        GameObject* hud = ContentStore::Instance().Instantiate("Controls");
        // The scene is loaded after the HUD is made, so the HUD has to outlive that load.
        SceneManager::Instance().DontDestroyOnLoad(hud);
        EXPECT_TRUE(SceneManager::Instance().LoadSceneNow("Field"));
        Step(2);
    }
    /// Runs the script to its end; the printed lines come back.
    std::string Run(const std::string& text) {
        HeadlessScript script = HeadlessScript::FromText(text);
        RegisterPlayerCommands(script);
        testing::internal::CaptureStdout();
        // The cap ends a script that never finishes: status then stays Running, and a test
        // expecting Finished or Failed fails instead of hanging. The break comes before Step, so
        // the world does not advance after the script's last tick.
        for (int frame = 0; frame < 2000; ++frame) {
            status = script.Tick();
            if (status != HeadlessScript::Status::Running) break;
            Step();
        }
        // The script is local to this call, so its error is copied out for the test to read. Both
        // error and status describe the latest Run only.
        error = script.Error();
        return testing::internal::GetCapturedStdout();
    }

    Hen* MakeHen(const std::string& name, const glm::vec3& at, const glm::vec3& velocity = {0, 0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* hen = go->AddComponent<Hen>();
        hen->velocity = velocity;
        return hen;
    }
    /// A bell offered on the action button from the start, as the test zone's shout is.
    Bell* OfferedBell() {
        auto* bell = GameObject::Create("Bell")->AddComponent<Bell>();
        bell->AddInteraction();
        return bell;
    }
    glm::vec3 PlayerAt() { return FindWithTag("Player")->transform()->position(); }

    /// A timing meter on a canvas of its own (no screens to open here); the time of each Bind
    /// is kept.
    game::TimingMeterController& MeterOnScreen() {
        auto rect = [](const char* name, float width) {
            return nlohmann::json{{"name", name}, {"components", {{{"type", "RectTransform"}, {"_sizeDelta", {width, 40}}}}}};
        };
        // The meter refers to its parts by object path and component type, so renaming an object
        // here means changing the matching path below. Bar serves as both _okayBounds and
        // _fullArea, and Great is a third as wide as Okay.
        testsupport::BuildFromJson(nlohmann::json::array({
            {{"name", "MeterCanvas"},
             {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
             {"children", {rect("Bar", 1000), rect("Okay", 300), rect("Great", 100),
                           {{"name", "Marker"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Slider"}}}}}}}},
            {{"name", "Meter"},
             {"components", {{{"type", "TimingMeterController"}, {"_okayBounds", "MeterCanvas/Bar:RectTransform"},
                              {"_okayArea", "MeterCanvas/Okay:RectTransform"}, {"_greatArea", "MeterCanvas/Great:RectTransform"},
                              {"_fullArea", "MeterCanvas/Bar:RectTransform"}, {"_slider", "MeterCanvas/Marker:Slider"},
                              {"_interactionType", "interaction/Shout"}}}}}}));
        Step();
        // Instance is dereferenced unchecked, so the meter must have registered itself by the end
        // of the step above.
        game::TimingMeterController& meter = *game::TimingMeterController::Instance;
        // The subscription is kept in a member because the callback has to go on firing after this
        // function returns, at each later Bind.
        active = game::TimingMeterController::MeterActive.Subscribe([this] { meterBound = Time::time; });
        return meter;
    }

    HeadlessScript::Status status = HeadlessScript::Status::Running;
    std::string error;
    double meterBound = 0.0;
    Subscription active;
};

// The three legs go along +z, then +x, then back along -z, which takes the player from x = -6
// around the wall at x = 0. The last number of each stick line is how long it is held.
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
    // Formatted to two decimals like the printed line, so the strings can be compared exactly.
    EXPECT_EQ(after, fmt::format("Walker ({:.2f}, {:.2f}, {:.2f})", at.x, at.y, at.z));
}

TEST_F(PlayerCommandsTest, ActionTapsTheActionButtonAndFailsWhenItCannotBePressed) {
    // Nothing is offered yet, so the tap has to end the script as a failure instead of being
    // skipped.
    Run("action\n");
    EXPECT_EQ(status, HeadlessScript::Status::Failed);
    EXPECT_NE(error.find("action: "), std::string::npos) << error;

    auto* bell = GameObject::Create("Bell")->AddComponent<Bell>();
    bell->AddInteraction();
    Run("action\naction\n");
    EXPECT_EQ(status, HeadlessScript::Status::Finished) << error;
    // Two commands must give two presses, so the first tap has to be complete before the second
    // begins.
    EXPECT_EQ(bell->rings, 2);
}

// The bell is on offer before the walk starts, so it must not stop it. The hen stands at z = 3
// with a reach of 0.8, so a player walking up from z = 0 gets the new offer just past z = 2.2,
// well short of the goal at z = 6.
TEST_F(PlayerCommandsTest, WalkToUntilOfferStopsWhereTheActionButtonFirstOffersSomethingNew) {
    OfferedBell();
    Hen* hen = MakeHen("Hen", {-6, 0, 3});
    GameObject::Create("Goal")->transform()->SetPosition({-6, 0, 6});
    Run("walk-to Goal 4 until-offer\n");
    ASSERT_EQ(status, HeadlessScript::Status::Finished) << error;
    EXPECT_LT(glm::distance(PlayerAt(), hen->transform()->position()), 1.0f) << "stopped at the hen, short of the goal";
    EXPECT_LT(PlayerAt().z, 3.0f);
    EXPECT_EQ(hen->caught, 0) << "walking there taps nothing";

    // This walk starts where the last one stopped, beside the hen and within its offer.
    Run("walk-to Goal 4\n");
    EXPECT_NEAR(PlayerAt().z, 6.0f, 0.4f) << "without until-offer it walks on past the offer";
}

TEST_F(PlayerCommandsTest, ChaseFollowsTheNearestMovingOneAndTapsTheFrameItIsOffered) {
    Bell* bell = OfferedBell();
    // Running off sideways: walking to where it started would leave the player far behind.
    Hen* hen = MakeHen("Hen 1", {-9, 0, 3}, {2, 0, 0});
    // From the player at (-6, 0, 0), Rooster is 3 away, Hen 1 about 4.2 and Hen 2 is 8, so
    // choosing Hen 1 takes both the name prefix and the distance.
    Hen* far = MakeHen("Hen 2", {-6, 0, -8});
    Hen* rooster = MakeHen("Rooster", {-6, 0, -3});  // nearer, but not a hen
    Run("chase Hen 4\n");
    ASSERT_EQ(status, HeadlessScript::Status::Finished) << error;
    EXPECT_EQ(hen->caught, 1);
    EXPECT_EQ(far->caught + rooster->caught, 0);
    EXPECT_EQ(bell->rings, 0) << "what the button offered at the start is not a catch";
    // The hen started at x = -9 and moves 2 units a second, so passing -8.5 means it ran for over
    // a quarter of a second before it was caught.
    EXPECT_GT(hen->transform()->position().x, -8.5f);
    EXPECT_FALSE(game::PlayerControlsView::Instance->Joystick()->Dragging()) << "the stick is let go";
}

TEST_F(PlayerCommandsTest, AChaseThatNeverGetsAnOfferEndsWhenItsTimeIsUpAndOneWithNothingToChaseFails) {
    MakeHen("Hen", {-6, 0, 3}, {0, 0, 6});  // faster than the player
    engine::LogCapture log;
    // The 1 is the time limit, not part of a name. Running out of time still finishes the script
    // and only logs a message, while a prefix that matches nothing, as below, fails it.
    Run("chase Hen 1\n");
    EXPECT_EQ(status, HeadlessScript::Status::Finished) << error;
    EXPECT_TRUE(log.Contains("chase: nothing named 'Hen...' was offered on the action button"));

    Run("chase Fox 1\n");
    EXPECT_EQ(status, HeadlessScript::Status::Failed);
    EXPECT_EQ(error, "script:1: chase: no active object's name starts with 'Fox'");
}

TEST_F(PlayerCommandsTest, MeterTapsTheActionButtonOnceTheMarkerIsInTheZoneAsked) {
    game::TimingMeterController& meter = MeterOnScreen();
    std::vector<std::string> results;
    Subscription sub = meter.MeterResult.Subscribe([&](game::PLACEMENT p) { results.push_back(game::PlacementName(p)); });
    for (const char* zone : {"GREAT", "OKAY", "MISS"}) {
        SCOPED_TRACE(zone);
        // The same seed before each Bind gives the three rounds the same random draws, so only the
        // zone asked for differs.
        Random::Seed(7);
        meter.Bind({1.0f, 30, 10});
        Run(std::string("meter ") + zone + " 5\n");
        ASSERT_EQ(status, HeadlessScript::Status::Finished) << error;
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back(), zone);
        // meterBound was refreshed by this round's Bind, so the difference is the time since this
        // meter became active.
        EXPECT_GT(Time::time - meterBound, game::TimingMeterController::kTapCooldown) << "not before the tap opens";
        StepSeconds(1.0);
    }
    // Three binds must give three results in all, so no command may land a second tap.
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(PlayerCommandsTest, MeterFailsNamingTheLineWhenNoMeterShowsOrItsMarkerNeverGetsThere) {
    Run("dump-objects Player\nmeter GREAT 0.5\n");
    EXPECT_EQ(status, HeadlessScript::Status::Failed);
    EXPECT_EQ(error, "script:2: meter: no timing meter showed within 0.5 s");

    // A sweep of 100 s barely leaves the end of the bar it starts at, far from the zones.
    MeterOnScreen().Bind({100.0f, 30, 10});
    // Half a second is one two-hundredth of that sweep. A meter does show this time, so the error
    // must be about the zone and not about a missing meter.
    Run("meter GREAT 0.5\n");
    EXPECT_EQ(status, HeadlessScript::Status::Failed);
    EXPECT_EQ(error, "script:1: meter: the tap did not land in the GREAT zone within 0.5 s");
}

TEST_F(PlayerCommandsTest, BadArgumentsFailWithTheirUsage) {
    // Covers missing, non-numeric and negative numbers, a missing name, an incomplete until-offer
    // and an unknown zone. A chase time of zero is refused as well.
    for (const char* line : {"stick 1 0", "stick a 0 1", "stick 1 0 -1", "dump-objects", "walk-to Goal 1 until", "chase Hen",
                             "chase Hen 0", "meter PERFECT 1", "meter GREAT", "meter OKAY -1"}) {
        SCOPED_TRACE(line);
        Run(std::string(line) + "\n");
        EXPECT_EQ(status, HeadlessScript::Status::Failed);
        // Five characters are enough to tell the commands apart: stick, dump-, walk-, chase and
        // meter.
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
    // Two keys at right angles must give a length of 1, not 1.41. Each axis is then about 0.71,
    // which is why the bounds below are 0.6.
    EXPECT_NEAR(glm::length(stick->PointPosition()), 1.0f, 0.02f);
    EXPECT_LT(stick->PointPosition().x, -0.6f);
    EXPECT_GT(stick->PointPosition().y, 0.6f);
    input->KeyUp(KeyCode::W);
    input->KeyUp(KeyCode::LeftArrow);
    Step(2);
    EXPECT_FALSE(stick->Dragging());
    const glm::vec3 end = FindWithTag("Player")->transform()->position();
    // Left on the stick is -x in the world and up is +z.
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
    // Reloaded once the temporary directory is in place, so preferences held from an earlier test
    // do not reach this run; the reload after the run does the same for later tests.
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
