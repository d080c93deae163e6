#include "engine/platform/Preferences.h"

#include "engine/Log.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> FileNames(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::Reload(); }
    void TearDown() override { Preferences::Reload(); }

    fs::path File() const { return _dir.Path() / "prefs.json"; }

    testsupport::TempDataDirectory _dir;
};

TEST_F(PreferencesTest, SavedValuesSurviveReloadAsStringsInInsertionOrder) {
    Preferences::SetString("zeta", "first");
    Preferences::SetInt("alpha", -42);
    Preferences::SetFloat("mid", 0.1f);
    Preferences::SetString("unicode", "h\xC3\xA9llo \"quoted\"");
    Preferences::SetString("zeta", "changed");  // a new value keeps the key's place
    Preferences::Save();
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetString("zeta"), "changed");
    EXPECT_EQ(Preferences::GetInt("alpha"), -42);
    EXPECT_EQ(Preferences::GetFloat("mid"), 0.1f);
    EXPECT_EQ(Preferences::GetString("unicode"), "h\xC3\xA9llo \"quoted\"");
    auto expected = nlohmann::ordered_json{
        {"zeta", "changed"}, {"alpha", "-42"}, {"mid", "0.1"}, {"unicode", "h\xC3\xA9llo \"quoted\""}};
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadFile(File())).dump(), expected.dump());
}

TEST_F(PreferencesTest, SetsStayInMemoryUntilSave) {
    Preferences::SetString("key", "value");
    EXPECT_FALSE(fs::exists(File()));

    Preferences::Reload();

    EXPECT_FALSE(Preferences::HasKey("key"));
}

TEST_F(PreferencesTest, SaveLeavesOnlyTheStoreFileBehind) {
    Preferences::SetString("key", "one");
    Preferences::Save();
    Preferences::SetString("key", "two");
    Preferences::Save();

    EXPECT_EQ(FileNames(_dir.Path()), std::vector<std::string>{"prefs.json"});
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("key"), "two");
}

TEST_F(PreferencesTest, StoreStaysWithTheDirectoryItWasReadFromUntilReload) {
    EXPECT_EQ(Preferences::FilePath(), File());
    Preferences::SetString("key", "here");
    testsupport::TempDataDirectory other;

    Preferences::Save();

    EXPECT_EQ(Preferences::FilePath(), File());
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(other.Path() / "prefs.json"));
    Preferences::Reload();
    EXPECT_EQ(Preferences::FilePath(), other.Path() / "prefs.json");
    EXPECT_FALSE(Preferences::HasKey("key"));
}

struct Blocker {
    const char* name;
    bool needsPermissions;  // root writes through read-only directories
    std::function<void(const fs::path& dir)> block;
};

void PrintTo(const Blocker& value, std::ostream* out) { *out << value.name; }

class PreferencesSaveFailureTest : public PreferencesTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(PreferencesSaveFailureTest, LogsThePathAndKeepsTheOldFile) {
    if (GetParam().needsPermissions && ::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    Preferences::SetString("key", "old");
    Preferences::Save();
    std::string before = ReadFile(File());
    Preferences::SetString("key", "new");
    GetParam().block(_dir.Path());
    engine::LogCapture log;

    Preferences::Save();

    EXPECT_TRUE(log.Contains(File().string(), spdlog::level::err));
    EXPECT_EQ(ReadFile(File()), before);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("key"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, PreferencesSaveFailureTest,
    ::testing::Values(
        Blocker{"ReadOnlyDirectory", true,
                [](const fs::path& dir) {
                    fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                    fs::perm_options::remove);
                }},
        Blocker{"TemporaryPathTaken", false, [](const fs::path& dir) { fs::create_directory(dir / "prefs.json.tmp"); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    std::string text;
};

void PrintTo(const BadFile& value, std::ostream* out) { *out << value.name; }

class PreferencesCorruptFileTest : public PreferencesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PreferencesCorruptFileTest, IsMovedAsideLoggedAndTheStoreStartsEmpty) {
    WriteFile(File(), GetParam().text);
    engine::LogCapture log;

    EXPECT_FALSE(Preferences::HasKey("a"));

    fs::path aside = _dir.Path() / "prefs.json.corrupt";
    EXPECT_EQ(ReadFile(aside), GetParam().text);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(log.Contains(File().string() + "'", spdlog::level::err));
    EXPECT_TRUE(log.Contains(aside.string(), spdlog::level::err));
}

INSTANTIATE_TEST_SUITE_P(BadFiles, PreferencesCorruptFileTest,
                         ::testing::Values(BadFile{"NotJson", "{\"a\": \"1\""}, BadFile{"Empty", ""},
                                           BadFile{"NotAnObject", "[\"a\", \"1\"]"},
                                           BadFile{"NumberValue", "{\"a\": 1}"},
                                           BadFile{"NestedValue", "{\"a\": {\"b\": \"1\"}}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, AValueOfAnotherKindIsDroppedAloneAndTheTextValuesAreWrittenBackAtOnce) {
    const std::string original =
        R"({"GameData": "{\"Version\":3}", "LastConnectedToServer": true, "PlayerID": "cGxheWVy", "Tries": 3})";
    WriteFile(File(), original);
    engine::LogCapture log;

    EXPECT_EQ(Preferences::GetString("GameData"), "{\"Version\":3}");
    EXPECT_EQ(Preferences::GetString("PlayerID"), "cGxheWVy");
    EXPECT_FALSE(Preferences::HasKey("LastConnectedToServer"));
    EXPECT_FALSE(Preferences::HasKey("Tries"));

    const fs::path aside = _dir.Path() / "prefs.json.corrupt";
    EXPECT_EQ(ReadFile(aside), original);
    EXPECT_TRUE(log.Contains("dropped 'LastConnectedToServer' (boolean), 'Tries' (number), kept its 2 text values",
                             spdlog::level::err));
    EXPECT_TRUE(log.Contains(aside.string(), spdlog::level::err));
    // Already on disk: a crash before the next save must not lose them.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("GameData"), "{\"Version\":3}");
    EXPECT_EQ(FileNames(_dir.Path()), (std::vector<std::string>{"prefs.json", "prefs.json.corrupt"}));
}

TEST_F(PreferencesTest, EarlierCorruptCopiesAreNeverOverwritten) {
    for (std::string text : {"first bad", "second bad", "third bad"}) {
        WriteFile(File(), text);
        Preferences::Reload();
        Preferences::HasKey("a");
    }

    EXPECT_EQ(ReadFile(_dir.Path() / "prefs.json.corrupt"), "first bad");
    EXPECT_EQ(ReadFile(_dir.Path() / "prefs.json.corrupt.1"), "second bad");
    EXPECT_EQ(ReadFile(_dir.Path() / "prefs.json.corrupt.2"), "third bad");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllEmptyTheSavedStore) {
    Preferences::SetString("a", "1");
    Preferences::SetString("b", "2");
    Preferences::SetString("c", "3");
    Preferences::Save();

    Preferences::DeleteKey("b");
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_TRUE(Preferences::HasKey("c"));
    Preferences::DeleteAll();
    Preferences::Save();
    Preferences::Reload();

    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("c"));
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadFile(File())), nlohmann::ordered_json::object());
}

TEST_F(PreferencesTest, NumbersReadTheDefaultUnlessTheWholeTextIsANumber) {
    const std::pair<const char*, int> ints[] = {
        {"abc", 7}, {"", 7}, {"12abc", 7}, {"3.5", 7}, {" 12", 7}, {"99999999999", 7}, {"-12", -12}, {"0", 0}};
    for (const auto& [text, expected] : ints) {
        SCOPED_TRACE(text);
        Preferences::SetString("n", text);
        EXPECT_EQ(Preferences::GetInt("n", 7), expected);
    }
    const std::pair<const char*, float> floats[] = {{"abc", 7.0f}, {"1,5", 7.0f}, {"1.5", 1.5f}, {"-2", -2.0f}};
    for (const auto& [text, expected] : floats) {
        SCOPED_TRACE(text);
        Preferences::SetString("f", text);
        EXPECT_EQ(Preferences::GetFloat("f", 7.0f), expected);
    }
    EXPECT_EQ(Preferences::GetInt("missing", 5), 5);
    EXPECT_EQ(Preferences::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetString("missing", "fallback"), "fallback");
}

TEST_F(PreferencesTest, NumbersAreStoredAsInvariantText) {
    Preferences::SetInt("i", 1234567);
    Preferences::SetFloat("f", 1234.5f);
    Preferences::SetFloat("g", 1e-7f);

    EXPECT_EQ(Preferences::GetString("i"), "1234567");
    EXPECT_EQ(Preferences::GetString("f"), "1234.5");
    EXPECT_EQ(Preferences::GetFloat("g"), 1e-7f);
}

}  // namespace
