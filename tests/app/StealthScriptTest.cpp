#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/Log.h"
#include "engine/platform/Preferences.h"
#include "support/EngineFixture.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace app {
namespace {

/// The shipped test zone's guard, played headless from a script: what it logged and printed.
struct GuardRun {
    int code = -1;
    std::string out;
    bool alert = false;
    bool aware = false;
    bool anyChange = false;
};

GuardRun PlayTestZone(const char* script) {
    testsupport::TempDataDirectory data;
    engine::Preferences::Reload();
    CommandLine line;
    line.headless = true;
    line.fast = true;
    line.scene = "TestZone";
    line.script = (testsupport::FixtureContent("scripts") / script).string();
    line.contentRoot = PRANKELS_CONTENT_DIR;
    GuardRun run;
    engine::LogCapture log;
    testing::internal::CaptureStdout();
    run.code = GameApp(line).Run();
    run.out = testing::internal::GetCapturedStdout();
    engine::Preferences::Reload();
    run.alert = log.Contains("Guard is ALERT");
    run.aware = log.Contains("Guard is AWARE");
    run.anyChange = log.Contains("Guard is ");
    return run;
}

TEST(StealthScriptTest, WalkingIntoTheGuardsViewMakesItAware) {
    GuardRun run = PlayTestZone("guard_seen.txt");
    ASSERT_EQ(run.code, 0);
    EXPECT_TRUE(run.alert);
    EXPECT_TRUE(run.aware) << run.out;
}

TEST(StealthScriptTest, SneakingBehindTheFenceWithinItsHearingLeavesItUnaware) {
    GuardRun run = PlayTestZone("guard_sneak.txt");
    ASSERT_EQ(run.code, 0);
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str(), "Player (%f, %f, %f)", &x, &y, &z), 3) << run.out;
    EXPECT_GT(x, -2.0f) << "along the hedge, within the guard's hearing of its beat";
    EXPECT_LT(z, 10.2f);
    EXPECT_FALSE(run.anyChange) << run.out;
}

}  // namespace
}  // namespace app
