/*
 * Runs the game inside the test process on command scripts and checks its exit code, its captured
 * output and its log. Run writes a script to a file and hands it to RunFile, which builds the
 * command line and leaves the printed text in out and err until the next run. The tests expect
 * code 0 for a script that went through, 1 for a failed command and 2 for refused content. A boot
 * hook adds a helper component to the game, but only while a test has armed it.
 */
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/events/Subscription.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/routines/Wait.h"
#include "engine/util/Random.h"
#include "flow/minigame/PLACEMENT.h"
#include "flow/minigame/TimingMeterController.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"
#include "support/OffscreenFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace app {
namespace {

/// Stands in for a meter's user in the city: binds the shipped timing meter a second in and
/// keeps what the tap earned. Only a test that arms it gets one.
class MeterTrial : public engine::Component {
public:
    // Static, because the test never holds the component: it sets the flag before the boot hook
    // reads it, and reads the results after the run is over.
    static inline bool armed = false;
    static inline std::vector<std::string> results;
    struct Armed {
        // Results are cleared on arming and not on disarming, so they can be read after a run. The
        // destructor disarms even if an assertion leaves the test early, which keeps the trial out
        // of later tests.
        Armed() { armed = true, results.clear(); }
        ~Armed() { armed = false; }
    };

    void Start() override { StartRoutine(BindLater()); }

private:
    engine::Routine BindLater() {
        // The meter test waits 1.2 s before it expects the meter's view, so this delay has to stay
        // below that.
        co_await engine::Wait::Seconds(1.0);
        game::TimingMeterController* meter = game::TimingMeterController::Instance.Get();
        if (!meter) {
            ADD_FAILURE() << "the UI root has no timing meter";
            co_return;
        }
        // Subscribing comes before binding, so that no result can arrive unheard.
        _result = meter->MeterResult.Subscribe(this, [](game::PLACEMENT p) { results.push_back(game::PlacementName(p)); });
        meter->Bind({2.0f, 30, 10});
    }

    // Held as a member because BindLater finishes as soon as the meter is bound, while the tap
    // comes later.
    engine::Subscription _result;
};

// The comma expression registers the hook while the program's statics are initialised, before any
// test has run, and gives the constant the value true. Registration happens once for the whole
// test program, so the hook itself has to ask whether a trial is wanted.
[[maybe_unused]] const bool kMeterTrialHooked = (engine::Engine::RegisterBootHook([] {
    if (!MeterTrial::armed) return;
    engine::GameObject* trial = engine::GameObject::Create("MeterTrial");
    trial->AddComponent<MeterTrial>();
    // Keeps the trial across scene loads, so that a load during its first second does not end the
    // routine before it binds.
    engine::SceneManager::Instance().DontDestroyOnLoad(trial);
}), true);

/// Runs the game headless on a script, as `prankels --headless --script FILE` does, with every
/// server address on a port that refuses (the shipped game runs offline).
class ScriptCommandsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the test's data directory is already in place
    // when the preferences are read again. The reload on both sides keeps values from passing
    // between tests.
    ScriptCommandsTest() { engine::Preferences::Reload(); }
    ~ScriptCommandsTest() override { engine::Preferences::Reload(); }

    // The default content is a small fixture. Tests that need the shipped scenes pass
    // PRANKELS_CONTENT_DIR instead.
    int Run(const std::string& scene, const std::string& script,
            const std::filesystem::path& content = testsupport::FixtureContent("shell")) {
        // The name is the same for each run and the file is overwritten. The test of failing
        // commands counts on it when it looks for script.txt:2 in the message.
        std::filesystem::path file = data.Path() / "script.txt";
        std::ofstream(file) << script;
        return RunFile(scene, file, content);
    }
    int RunFile(const std::string& scene, const std::filesystem::path& file, const std::filesystem::path& content) {
        CommandLine line;
        line.headless = true;
        line.fast = true;
        line.scene = scene;
        line.script = file.string();
        line.contentRoot = content.string();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = GameApp(line).Run();
        // Both strings are replaced by each run, so in a loop they describe the latest one only.
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return code;
    }

    testsupport::TempDataDirectory data;
    // Has to stand above the two variables below, whose initialisers ask it for an address.
    // Members are destroyed in reverse, so the port also outlasts the variables that name it.
    testsupport::RefusingPort nowhere;
    testsupport::ScopedEnv serverUrl{"PRANKELS_SERVER_URL", nowhere.Url("/api")};
    testsupport::ScopedEnv connectivity{"PRANKELS_CONNECTIVITY_URL", nowhere.Url("/")};
    std::string out, err;
};

TEST_F(ScriptCommandsTest, PressesDragsTapsAndReadsTheUi) {
    int code = Run("Console",
                   "frames 2\n"
                   "expect-text Console/Label idle\n"
                   "press-text Go\n"
                   "expect-text Console/Label pressed\n"
                   "press Console/Go\n"
                   "drag Console/Volume 150 0 0.5\n"
                   "tap\n"
                   "back\n"
                   "dump-ui\n"
                   "quit\n");
    EXPECT_EQ(code, 0) << err;
    EXPECT_NE(out.find("  Label \"pressed\"\n"), std::string::npos) << out;
    // The slider's track is 400 long and the drag starts at its middle: 0.5 + 150 / 400 = 0.875.
    EXPECT_NE(out.find("  Volume [Slider 0.875]\n"), std::string::npos) << out;
}

TEST_F(ScriptCommandsTest, DragToLiftsTheFingerOnTheCentreOfTheTarget) {
    // The volume slider runs from 100 to 500 right of the centre; the mark stands at 400.
    int code = Run("Console", "frames 1\ndrag-to Console/Volume Console/Mark 0.5\ndump-ui\nquit\n");
    EXPECT_EQ(code, 0) << err;
    // The mark lies at (400 - 100) / (500 - 100) = 0.75 of the track.
    EXPECT_NE(out.find("  Volume [Slider 0.75]\n"), std::string::npos) << out;
}

TEST_F(ScriptCommandsTest, AFailedCommandEndsTheRunWithACodeAndSaysWhy) {
    struct Case {
        std::string line, message;
    };
    // Lines with the wrong number of arguments expect the command's usage, the others what was
    // looked for and not found. A screenshot with a width but no height belongs to the first kind.
    const Case cases[] = {
        {"expect-text Console/Label nope", "expect-text: 'Console/Label' reads \"idle\", not \"nope\""},
        {"expect-text Console/Go nope", "expect-text: there is no text at 'Console/Go'"},
        {"press Console/Missing", "press: no object at 'Console/Missing'"},
        {"press-text Stop", "press-text: no button reads 'Stop'"},
        {"expect-view Hud", "expect-view: 'Hud' is not visible (visible: none)"},
        {"expect-view Nothing", "expect-view: no view 'Nothing' is registered"},
        {"load Nowhere", "load: no scene 'Nowhere' in the scene catalogue"},
        {"drag Console/Volume 1", "drag needs PATH DX DY SECONDS"},
        {"drag-to Console/Volume Console/Mark", "drag-to needs PATH TARGET SECONDS"},
        {"drag-to Console/Volume Console/Nowhere 1", "drag-to: no object at 'Console/Nowhere'"},
        {"screenshot", "screenshot needs FILE, and may take WIDTH HEIGHT"},
        {"screenshot shot.png 100", "screenshot needs FILE, and may take WIDTH HEIGHT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run("Console", "frames 1\n" + c.line + "\n"), 1) << c.line;
        EXPECT_NE(err.find("script.txt:2: " + c.message), std::string::npos) << err;
    }
}

TEST_F(ScriptCommandsTest, AContentFolderOrAStartSceneWithoutItsFileIsRefusedNamingTheFile) {
    const std::filesystem::path missing = data.Path() / "nowhere";
    const std::filesystem::path broken = data.Path() / "broken";
    std::filesystem::create_directories(broken / "scenes");
    // The scenes folder exists but stays empty, so the two cases differ in what is absent: the
    // build list itself, or a scene that the list names.
    std::ofstream(broken / "build.json") << R"({"scenes": ["Gone"]})";
    struct Case {
        std::filesystem::path content;
        std::string message;
    };
    const Case cases[] = {
        {missing, "there is no " + (missing / "build.json").string()},
        {broken, (broken / "build.json").string() + " lists the scene 'Gone', but there is no " +
                     (broken / "scenes" / "Gone.json").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.string());
        CommandLine line;
        line.headless = true;
        line.fast = true;
        // Bounds the run, so that content accepted by mistake ends in a wrong exit code and not in
        // an endless game.
        line.frames = 60;
        line.contentRoot = c.content.string();
        testing::internal::CaptureStderr();
        const int code = GameApp(line).Run();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2);
        EXPECT_NE(said.find("prankels: " + c.message), std::string::npos) << said;
    }
}

TEST_F(ScriptCommandsTest, AHeadlessRunWithoutAScriptSaysOnceWhatItCanBeGiven) {
    CommandLine line;
    line.headless = true;
    line.fast = true;
    // With no script to quit the game the frame count ends the run, and the same number appears in
    // the expected hint.
    line.frames = 3;
    line.scene = "Console";
    line.contentRoot = testsupport::FixtureContent("shell").string();
    testing::internal::CaptureStderr();
    const int code = GameApp(line).Run();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    const std::string hint = "prankels: running headless for 3 frames with no input: pass --script FILE";
    ASSERT_NE(said.find(hint), std::string::npos) << said;
    // The second search starts one character after the first match, so it finds only a repetition
    // of the hint.
    EXPECT_EQ(said.find(hint, said.find(hint) + 1), std::string::npos) << "once";
    EXPECT_NE(said.find("for a window"), std::string::npos) << said;
}

TEST_F(ScriptCommandsTest, AScreenshotOfTheCurrentFrameIsDrawnOffscreenWithoutAWindow) {
    // A machine that cannot draw offscreen skips the test with the reason and does not fail it.
    if (auto missing = testsupport::MissingGlDriver()) GTEST_SKIP() << "Cannot draw offscreen here: " << *missing;
    const std::filesystem::path shot = data.Path() / "zone.png";
    int code = Run("TestZone", "frames 3\nscreenshot " + shot.string() + " 192 108\nquit\n", PRANKELS_CONTENT_DIR);
    ASSERT_EQ(code, 0) << err;
    std::string error;
    // Loading the file back shows that a readable picture was written and not merely that the
    // command returned without an error.
    auto picture = engine::Texture::Load(shot, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 192);
    EXPECT_EQ(picture->height(), 108);
    // The zone's camera looks down on its ground: the middle of the picture is not the sky.
    const engine::Color middle = picture->GetPixel(96, 54);
    // Red and blue must both be within 0.02 of the sky's values to count as sky; a match in one
    // channel alone is accepted.
    EXPECT_FALSE(std::abs(middle.r - 0.53f) < 0.02f && std::abs(middle.b - 0.86f) < 0.02f);
}

TEST_F(ScriptCommandsTest, ALoadReachesTheZoneThroughTheLoadingView) {
    engine::LogCapture log;
    int code = RunFile("Sandbox", testsupport::FixtureContent("scripts") / "zone_trip.txt", PRANKELS_CONTENT_DIR);
    EXPECT_EQ(code, 0) << err;
    EXPECT_TRUE(log.Contains("TRANSITIONING FROM LoadingView TO LoadingView"));
    EXPECT_TRUE(log.Contains("Scene 'CityZone' is active"));
    // Arriving in the city counts as having seen its intro, so the zone HUD follows the loading view.
    EXPECT_TRUE(log.Contains("TRANSITIONING FROM LoadingView TO ZoneHud"));
    const size_t canvas = out.find("Canvas\n");
    ASSERT_NE(canvas, std::string::npos) << out;
    // The line break and the exact two spaces pin the view to one level of the dump, and the
    // starting point places it after the Canvas line.
    EXPECT_NE(out.find("\n  ZoneHud\n", canvas), std::string::npos) << out;
}

TEST_F(ScriptCommandsTest, TheSandboxDoorsMarkerIsInTheUiDump) {
    int code = Run("Sandbox", "frames 3\ndump-ui\nquit\n", PRANKELS_CONTENT_DIR);
    EXPECT_EQ(code, 0) << err;
    // Indentation shows the nesting, so this also checks that the marker sits under Waypoints and
    // has a Body of its own.
    EXPECT_NE(out.find("  Waypoints\n    [ Waypoint UI ] CityDoor\n      Body\n"), std::string::npos) << out;
}

TEST_F(ScriptCommandsTest, TheDoorScriptWalksIntoTheSandboxAndBackToTheCitysDoor) {
    engine::LogCapture log;
    int code = RunFile("CityZone", testsupport::FixtureContent("scripts") / "door_trip.txt", PRANKELS_CONTENT_DIR);
    EXPECT_EQ(code, 0) << err;
    EXPECT_TRUE(log.Contains("Scene 'Sandbox' is active"));
    // Each arrival stands at the Exit of the door back: the sandbox's city door, then the city's.
    const size_t sandbox = out.find("Player (6.00, 0.00, 0.00)\n");
    ASSERT_NE(sandbox, std::string::npos) << out;
    // Starting at the first match enforces the order: the city position counts only if it is
    // printed after the sandbox one.
    EXPECT_NE(out.find("Player (0.00, 0.00, -18.00)\n", sandbox), std::string::npos) << out;
}

TEST_F(ScriptCommandsTest, TheDoorsAreChasedAndWalkedUpToUntilTheyAreOffered) {
    // The two arrivals must be the same as on the plain door trip and come in the same order; only
    // the script that gets there differs.
    int code = RunFile("CityZone", testsupport::FixtureContent("scripts") / "door_chase.txt", PRANKELS_CONTENT_DIR);
    EXPECT_EQ(code, 0) << err;
    const size_t sandbox = out.find("Player (6.00, 0.00, 0.00)\n");
    ASSERT_NE(sandbox, std::string::npos) << out;
    EXPECT_NE(out.find("Player (0.00, 0.00, -18.00)\n", sandbox), std::string::npos) << out;
}

TEST_F(ScriptCommandsTest, MeterTapsTheGreatZoneOfTheMeterScreenOverTheZoneHud) {
    const MeterTrial::Armed trial;
    // A fixed seed makes what is drawn from the engine's generator repeat from one test run to the
    // next.
    engine::Random::Seed(5);
    engine::LogCapture log;
    int code = Run("CityZone",
                   "wait 1.2\n"
                   "expect-view TimingMeter\n"
                   "expect-view ZoneHud\n"
                   "meter GREAT 5\n"
                   "expect-text \"UI MANAGER/Canvas/TimingMeter/Hit\" GREAT!\n"
                   "wait 1.5\n"
                   "quit\n",
                   PRANKELS_CONTENT_DIR);
    EXPECT_EQ(code, 0) << err;
    // The list must hold exactly one entry, so a second result from the same tap would fail too.
    EXPECT_EQ(MeterTrial::results, (std::vector<std::string>{"GREAT"}));
    EXPECT_TRUE(log.Contains("TRANSITIONING FROM TimingMeter TO ZoneHud")) << "the meter closes back to the zone HUD";
}

TEST_F(ScriptCommandsTest, TheFirstLaunchScriptPlaysFromTheStartupSceneIntoTheCity) {
    int code = RunFile("", testsupport::FixtureContent("scripts") / "first_launch.txt", PRANKELS_CONTENT_DIR);
    EXPECT_EQ(code, 0) << err;
    const size_t first = out.find("Player (0.00, 0.00, 0.00)\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("Player (", first + 1), std::string::npos) << "the player walked: " << out;
    // After the first line at the origin there must be another position, and none of the later
    // ones may be the origin again.
    EXPECT_EQ(out.find("Player (0.00, 0.00, 0.00)", first + 1), std::string::npos) << out;
}

}  // namespace
}  // namespace app
