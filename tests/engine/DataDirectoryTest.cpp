/*
 * Checks how the data directory is picked from the environment: PRANKELS_DATA_DIR is used as it
 * stands, while XDG_DATA_HOME and then HOME get a suffix, and an empty variable counts the same as
 * an unset one. Each case sets the three variables before it asks for the path, all of them below
 * a temporary root.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/Log.h"
#include "support/ScopedEnv.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedEnv;
using testsupport::TempDataDirectory;

struct Case {
    const char* name;
    std::optional<std::string> dataDir, xdgDataHome, home;  // relative to the test's root
    std::string expected;
};

// Unset and empty must stay distinct, so both pass through untouched; joining "" to the root would
// give a real path and the empty-variable cases would test nothing.
std::optional<std::string> Under(const fs::path& root, const std::optional<std::string>& relative) {
    if (!relative || relative->empty()) return relative;
    return (root / *relative).string();
}

// One process walks through every case, so this also shows the environment is read anew on
// each call.
TEST(DataDirectoryTest, FollowsTheEnvironmentAndCreatesTheDirectory) {
    TempDataDirectory root;
    const Case cases[] = {
        {"own variable wins", "own/data", "xdg", "home", "own/data"},
        {"empty own variable falls to XDG", "", "xdg/deep", "home", "xdg/deep/prankels"},
        {"unset own variable falls to XDG", std::nullopt, "xdg2", "home", "xdg2/prankels"},
        {"empty XDG falls to home", std::nullopt, "", "home", "home/.local/share/prankels"},
        {"unset XDG falls to home", "", std::nullopt, "home2", "home2/.local/share/prankels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv dataDir("PRANKELS_DATA_DIR", Under(root.Path(), c.dataDir));
        ScopedEnv xdg("XDG_DATA_HOME", Under(root.Path(), c.xdgDataHome));
        ScopedEnv home("HOME", Under(root.Path(), c.home));

        fs::path path = engine::DataDirectory::Path();

        EXPECT_EQ(path, root.Path() / c.expected);
        EXPECT_TRUE(fs::is_directory(path));
    }
}

TEST(DataDirectoryTest, FailureToCreateIsLoggedWithThePath) {
    TempDataDirectory root;
    // A plain file as the parent makes creating "file/data" fail for every user, root included,
    // which a permission change would not.
    std::ofstream(root.Path() / "file") << "not a directory";
    fs::path wanted = root.Path() / "file" / "data";
    ScopedEnv dataDir("PRANKELS_DATA_DIR", wanted.string());
    engine::LogCapture log;

    fs::path path = engine::DataDirectory::Path();

    EXPECT_EQ(path, wanted);
    EXPECT_TRUE(log.Contains(wanted.string(), spdlog::level::err));
}

}  // namespace
