/*
 * Plays a fixture minigame, loaded as extra content, and checks the score, play counts and coins
 * in the save. The first test lets the game quit normally; the second runs it as a child process
 * and kills it once its output shows it is back in the city, so the run must already have been
 * saved by then.
 */
#include "RestartFixture.h"

#include "flow/minigame/MinigameManager.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace app {
namespace {

class MinigameScriptTest : public apptest::RestartTest {
protected:
    static std::map<std::string, std::string> SavedFlags() {
        std::map<std::string, std::string> flags;
        for (const auto& record : Saved().GameFlagDatas) flags[record->name] = record->value;
        return flags;
    }
};

TEST_F(MinigameScriptTest, AVisitToTheFixtureMinigameKeepsItsBestScoreAndCountsOnePlay) {
    bool inMinigameAtQuit = true;
    AtQuit([&] { inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance); });
    ASSERT_EQ(Launch("CityZone", "minigame_run.txt", testsupport::FixtureContent("minigame").string()), 0);
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    std::map<std::string, std::string> flags = SavedFlags();
    EXPECT_EQ(flags["TapChallengeHighScore"], "60");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["TapChallengePlays"], "1");
    EXPECT_EQ(flags["TapChallengeBestStreak"], "4");
    EXPECT_EQ(flags["Coins"], "16") << "the run's 1, and 5 and 10 for the two tiers its 60 points reach";
}

TEST_F(MinigameScriptTest, AGameKilledInTheCityAfterItsRunStillHasTheRunInItsSave) {
    // Its output comes through a pipe, so the test knows when the script stands in the city.
    int pipeEnds[2];
    // Close-on-exec keeps these descriptors from staying open in the spawned program. The parent
    // also closes its own write end after the spawn, as reading would otherwise never reach end of
    // file.
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const pid_t child = Spawn("CityZone", "minigame_kill.txt", pipeEnds[1], testsupport::FixtureContent("minigame").string());
    ::close(pipeEnds[1]);
    ASSERT_GT(child, 0);
    // The stream takes over the read end and closes it on every way out of the test.
    std::unique_ptr<FILE, int (*)(FILE*)> output(::fdopen(pipeEnds[0], "r"), ::fclose);
    std::string log;
    bool inTheCity = false;
    char line[4096];
    // Ends at the marker line, or at end of file if the child exits first. The long wait keeps the
    // script standing in the city while the signal is sent.
    while (!inTheCity && std::fgets(line, sizeof line, output.get())) {
        log += line;
        inTheCity = std::string(line).find("script: wait 600") != std::string::npos;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // The child is reaped before the marker is checked, so a failure there leaves no zombie
    // process.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(inTheCity) << "the script never reached the city:\n" << log;
    // False if the child had already ended by itself, in which case a quit save could have hidden
    // a missing earlier one.
    ASSERT_TRUE(WIFSIGNALED(status));

    std::map<std::string, std::string> flags = SavedFlags();
    EXPECT_EQ(flags["TapChallengePlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["TapChallengeHighScore"], "60");
    EXPECT_EQ(flags["Coins"], "16") << "the coins the count-up paid";
}

}  // namespace
}  // namespace app
