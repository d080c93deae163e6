#include "RestartFixture.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace app {
namespace {

/// The shipped test zone's guard, played headless from a script: what the game printed and
/// whether the guard's owner logged it becoming alert or aware.
class StealthScriptTest : public apptest::RestartTest {
protected:
    int Play(const char* script) {
        engine::LogCapture log;
        testing::internal::CaptureStdout();
        int code = Launch("TestZone", script);
        out = testing::internal::GetCapturedStdout();
        alert = log.Contains("Guard is ALERT");
        aware = log.Contains("Guard is AWARE");
        anyChange = log.Contains("Guard is ");
        return code;
    }

    std::string out;
    bool alert = false;
    bool aware = false;
    bool anyChange = false;
};

TEST_F(StealthScriptTest, WalkingIntoTheGuardsViewMakesItAware) {
    ASSERT_EQ(Play("guard_seen.txt"), 0);
    EXPECT_TRUE(alert);
    EXPECT_TRUE(aware) << out;
}

TEST_F(StealthScriptTest, SneakingBehindTheFenceWithinItsHearingLeavesItUnaware) {
    ASSERT_EQ(Play("guard_sneak.txt"), 0);
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "Player (%f, %f, %f)", &x, &y, &z), 3) << out;
    EXPECT_GT(x, -2.0f) << "along the hedge, within the guard's hearing of its beat";
    EXPECT_LT(z, 10.2f);
    EXPECT_FALSE(anyChange) << out;
}

}  // namespace
}  // namespace app
