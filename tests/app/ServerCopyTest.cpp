/*
 * Checks that progress kept on the device survives when the server holds an older copy. Each test
 * launches the game several times on one data directory and compares the saved flags, the
 * last-connected preference and what the server stored. The order of the launches is the scenario,
 * since each starts from what the one before left on both sides. One launch runs as a child
 * process, so that it can be killed halfway.
 */
#include "RestartFixture.h"

#include "engine/core/Find.h"
#include "support/StoringGameServer.h"
#include "world/openables/Chest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace app {
namespace {

using testsupport::ScopedEnv;

/// Launches of the shipped game on one data directory against a game server that stores what
/// it is sent, online or (on the fixture's refusing port) offline.
class ServerCopyTest : public apptest::RestartTest {
protected:
    static constexpr const char* kAccount = "server-copy";

    ServerCopyTest() {
        // The chest lives only as long as the game, so its state is copied at quit. A scene
        // without a chest gives false, and each launch overwrites the value of the last.
        AtQuit([this] {
            game::Chest* chest = engine::FindObjectOfType<game::Chest>();
            chestOpenAtQuit = chest && chest->IsOpen();
        });
    }

    int LaunchOnline(const std::string& scene, const std::string& script) {
        // The server's addresses hold only until this method returns. After that the refusing ones
        // apply again, which makes a plain Launch offline.
        ScopedEnv url("PRANKELS_SERVER_URL", game.ApiUrl());
        ScopedEnv page("PRANKELS_CONNECTIVITY_URL", game.ConnectivityUrl());
        return Launch(scene, script);
    }
    static std::map<std::string, std::string> SavedFlags() {
        // Built anew from the save at each call. Indexing it with a flag that was never saved
        // gives an empty string and no error.
        std::map<std::string, std::string> flags;
        for (const auto& record : Saved().GameFlagDatas) flags[record->name] = record->value;
        return flags;
    }
    static std::string LastConnected() {
        // Reads the preferences afresh, so the answer is what the last launch stored and not a
        // value held from before.
        engine::Preferences::Reload();
        return engine::Preferences::GetString(game::GamePersistence::kLastConnectedKey);
    }

    /// The game binary itself, online, in a process of its own (its log goes to game.log in
    /// the data directory); its process id.
    pid_t SpawnOnline(const std::string& scene, const std::string& script) {
        ScopedEnv url("PRANKELS_SERVER_URL", game.ApiUrl());
        ScopedEnv page("PRANKELS_CONNECTIVITY_URL", game.ConnectivityUrl());
        const std::string logPath = (data.Path() / "game.log").string();
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(log, 0) << "could not open " << logPath;
        const pid_t pid = log >= 0 ? Spawn(scene, script, log) : -1;
        // The parent gives up its descriptor whether or not the child started; the child writes
        // through its own.
        if (log >= 0) ::close(log);
        return pid;
    }

    /// What the game in its own process logged.
    std::string GameLog() const {
        std::ifstream in(data.Path() / "game.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::StoringGameServer game{kAccount};
    ScopedEnv account{"PRANKELS_ACCOUNT_ID", kAccount};
    bool chestOpenAtQuit = false;
};

TEST_F(ServerCopyTest, ProgressMadeOfflineOutlivesALaunchThatQuitsAtThePlayButton) {
    ASSERT_EQ(LaunchOnline("TestZone", "short_stay.txt"), 0);
    ASSERT_TRUE(game.HasAccount());
    ASSERT_EQ(game.FlagValue("Coins"), "0");
    ASSERT_EQ(LastConnected(), "true");

    ASSERT_EQ(Launch("TestZone", "chest_open.txt"), 0);  // offline
    ASSERT_EQ(SavedFlags()["Coins"], "10");
    EXPECT_EQ(LastConnected(), "false");

    ASSERT_EQ(LaunchOnline("", "play_button.txt"), 0);
    EXPECT_EQ(SavedFlags()["Coins"], "10") << "the device's newer flags won the merge";
    // The coins are still ahead of the server at this point, so the preference must not claim that
    // the two agree.
    EXPECT_EQ(LastConnected(), "false") << "nothing was uploaded from the start-up screen";

    ASSERT_EQ(LaunchOnline("TestZone", "chest_look.txt"), 0);
    EXPECT_EQ(SavedFlags()["Coins"], "10");
    EXPECT_EQ(SavedFlags()["TestZoneChestOpened"], "True");
    EXPECT_TRUE(chestOpenAtQuit);
    EXPECT_EQ(game.FlagValue("Coins"), "10") << "the quit uploaded them";
    EXPECT_EQ(LastConnected(), "true");
}

TEST_F(ServerCopyTest, AGameKilledWhileItsUploadIsInFlightKeepsItsProgressAtTheNextLaunch) {
    ASSERT_EQ(LaunchOnline("TestZone", "short_stay.txt"), 0);
    ASSERT_EQ(LastConnected(), "true");

    // The chest pays, the quit saves and uploads, and the process dies before the server answers.
    game.HoldUploads();
    // Counted before the child starts, so the wait below is for the child's own upload: after 2
    // earlier ones it waits for the third.
    const size_t uploadsBefore = game.Uploads();
    const pid_t child = SpawnOnline("TestZone", "chest_open.txt");
    // Must stop the test here, because kill with -1 would signal every process the user may
    // signal.
    ASSERT_GT(child, 0);
    // The outcome is kept and asserted only after the clean-up, so the child is killed and reaped
    // and the server released even if no upload came.
    const bool uploading = game.Http().WaitForRequests("PUT", game.PlayerPath(), uploadsBefore + 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Storing resumes and the held request is let go only once the child is dead, so no answer can
    // reach the game.
    game.StoreUploads();
    game.Http().Release();
    ASSERT_TRUE(uploading) << "the game never uploaded:\n" << GameLog();
    // Shows that the child was ended by a signal and had not already exited by itself.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(game.FlagValue("Coins"), "0") << "the server never took the upload";

    ASSERT_EQ(LaunchOnline("TestZone", "chest_look.txt"), 0);
    EXPECT_EQ(SavedFlags()["Coins"], "10");
    EXPECT_TRUE(chestOpenAtQuit);
}

}  // namespace
}  // namespace app
