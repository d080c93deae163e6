/*
 * Tests a store of text values that lives in memory and is written to prefs.json in the data
 * directory. The store is shared by the whole process, so the fixture reloads it around each test.
 * Most tests set values, save, reload to forget what is in memory, and then read back what reached
 * the disk. Others start from damaged files, block the write, queue background saves, or kill a
 * child process during a save, and check that a whole store is left.
 */
#include "engine/platform/Preferences.h"

#include "engine/Log.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

// A file that cannot be opened reads as "", the same as an empty one, so existence needs its own
// check where it matters.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// function returns.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Directory iteration has no defined order; sorting lets tests compare against a fixed list.
std::vector<std::string> FileNames(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The directory member outlives both hooks. It exists before SetUp drops what an earlier test left
// in memory, and it is still there when TearDown reloads, so a background save that Reload waits
// for still finds its directory.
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
    // Numbers are expected as strings, since the store keeps text only. The ordered type matters:
    // plain nlohmann::json sorts its keys and would hide a change of order. Parsing and dumping
    // the file removes differences in whitespace but keeps the order.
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

// The second save replaces an existing file, so the listing covers both the first write and the
// replacement; a leftover temporary file would show up in it.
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
    // This call ties the store to the first directory before the environment changes.
    EXPECT_EQ(Preferences::FilePath(), File());
    Preferences::SetString("key", "here");
    // Creating a second temporary directory redirects the data directory at once, but the store
    // follows only after the Reload further down.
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

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PreferencesSaveFailureTest : public PreferencesTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(PreferencesSaveFailureTest, LogsThePathAndKeepsTheOldFile) {
    if (GetParam().needsPermissions && ::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    Preferences::SetString("key", "old");
    Preferences::Save();
    std::string before = ReadFile(File());
    Preferences::SetString("key", "new");
    // The block comes after a good save and a newer value in memory, so there is an old file to
    // protect and something that fails to be written.
    GetParam().block(_dir.Path());
    engine::LogCapture log;

    Preferences::Save();

    EXPECT_TRUE(log.Contains(File().string(), spdlog::level::err));
    EXPECT_EQ(ReadFile(File()), before);
    // Reloading throws away the unsaved "new", so the value read next comes from the file.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("key"), "old");
}

// The first case takes write permission from the directory, which stops files being created or
// renamed in it while prefs.json stays readable. The second puts a directory where the temporary
// file belongs; it cannot be opened for writing even by root, so it needs no skip.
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
    // SetUp has already reloaded, yet this file is the one that gets read, because loading waits
    // for the first access. Here that is HasKey, so the log capture has to start before it.
    WriteFile(File(), GetParam().text);
    engine::LogCapture log;

    EXPECT_FALSE(Preferences::HasKey("a"));

    fs::path aside = _dir.Path() / "prefs.json.corrupt";
    EXPECT_EQ(ReadFile(aside), GetParam().text);
    EXPECT_FALSE(fs::exists(File()));
    // The closing quote matters: the store's path is a prefix of the ".corrupt" path, so without
    // it the message naming the copy could satisfy this check too.
    EXPECT_TRUE(log.Contains(File().string() + "'", spdlog::level::err));
    EXPECT_TRUE(log.Contains(aside.string(), spdlog::level::err));
}

// None of these files holds a usable text value. The last two are valid JSON objects, but with
// nothing to keep they are treated like broken ones: moved aside, with no new store file written.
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
    // The copy is the complete original, so the dropped values can still be recovered from it.
    EXPECT_EQ(ReadFile(aside), original);
    EXPECT_TRUE(log.Contains("dropped 'LastConnectedToServer' (boolean), 'Tries' (number), kept its 2 text values",
                             spdlog::level::err));
    EXPECT_TRUE(log.Contains(aside.string(), spdlog::level::err));
    // Already on disk: a crash before the next save must not lose them.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("GameData"), "{\"Version\":3}");
    // The rewritten store loaded without trouble: a second complaint would have left another copy,
    // prefs.json.corrupt.1.
    EXPECT_EQ(FileNames(_dir.Path()), (std::vector<std::string>{"prefs.json", "prefs.json.corrupt"}));
}

TEST_F(PreferencesTest, AKeyGivenTwiceKeepsItsLastValueAndTheEarlierOnesAside) {
    // GameData appears three times, so "third" wins and two values need new keys.
    // "GameData.unreadable" is already taken by "older", so "first" goes to the suffix ".1" and
    // "second" to ".2".
    WriteFile(File(), R"({"GameData": "first", "GameData.unreadable": "older", "PlayerID": "p", "GameData": "second",)"
                      R"( "GameData": "third"})");
    engine::LogCapture log;

    EXPECT_EQ(Preferences::GetString("GameData"), "third");
    EXPECT_EQ(Preferences::GetString("GameData.unreadable"), "older");
    EXPECT_EQ(Preferences::GetString("GameData.unreadable.1"), "first");
    EXPECT_EQ(Preferences::GetString("GameData.unreadable.2"), "second");
    EXPECT_EQ(Preferences::GetString("PlayerID"), "p");
    EXPECT_TRUE(log.Contains("gives the key 'GameData' 3 times; the last value is used and the others are kept under "
                             "'GameData.unreadable.1', 'GameData.unreadable.2'",
                             spdlog::level::err));
    // The spare keys are ordinary entries from here on and survive a save like the rest.
    Preferences::Save();
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("GameData.unreadable.1"), "first");
}

TEST_F(PreferencesTest, EarlierCorruptCopiesAreNeverOverwritten) {
    for (std::string text : {"first bad", "second bad", "third bad"}) {
        WriteFile(File(), text);
        Preferences::Reload();
        // Reload only forgets; this access loads the bad file and moves it aside. Without it the
        // next round would overwrite the text before any copy was made.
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
    // An emptied store is saved as an empty object, not as an empty file, which the next load
    // would set aside as corrupt.
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadFile(File())), nlohmann::ordered_json::object());
}

TEST_F(PreferencesTest, NumbersReadTheDefaultUnlessTheWholeTextIsANumber) {
    // The default 7 differs from every number in the list, so a fallback cannot pass for a parsed
    // value. Trailing text, a fraction, a leading space and a number too large for int all give
    // the default; none is read in part or clamped.
    const std::pair<const char*, int> ints[] = {
        {"abc", 7}, {"", 7}, {"12abc", 7}, {"3.5", 7}, {" 12", 7}, {"99999999999", 7}, {"-12", -12}, {"0", 0}};
    for (const auto& [text, expected] : ints) {
        SCOPED_TRACE(text);
        Preferences::SetString("n", text);
        EXPECT_EQ(Preferences::GetInt("n", 7), expected);
    }
    // "1,5" must give the default and not 1 or 1.5, so a decimal comma is not accepted.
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

TEST_F(PreferencesTest, BackgroundSavesReachTheDiskInOrderAndReloadWaitsForThem) {
    // The saves are queued without waiting, so a write that overtook a later one could leave a
    // number below 40 on disk.
    for (int i = 1; i <= 40; ++i) {
        Preferences::SetString("count", std::to_string(i));
        Preferences::SaveInBackground();
    }
    Preferences::Flush();
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadFile(File()))["count"], "40") << "the newest snapshot is the one on disk";

    Preferences::SetString("count", "41");
    Preferences::SaveInBackground();
    Preferences::Reload();  // before it forgets, the save on its way lands
    EXPECT_EQ(Preferences::GetString("count"), "41");
    EXPECT_EQ(FileNames(_dir.Path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesTest, AClosedWriterStartsAgainForTheNextSave) {
    Preferences::SetString("key", "one");
    Preferences::SaveInBackground();
    Preferences::Close();
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadFile(File()))["key"], "one") << "closing flushes";
    Preferences::SetString("key", "two");
    Preferences::Save();
    EXPECT_EQ(nlohmann::ordered_json::parse(ReadFile(File()))["key"], "two");
}

/// Polls (never sleeps) until the condition holds; false after the bound.
bool PollUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A sleep could step over the short time in which a temporary file exists. The steady clock
    // keeps the bound independent of changes to the system time.
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
    }
    return false;
}

// The file may vanish between two looks because the child renames it, so an error counts as size 0
// and does not throw.
uintmax_t SizeOf(const fs::path& path) {
    std::error_code error;
    uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

// A rename puts a different inode under the same name, which reveals a replaced file even when its
// size is unchanged. Zero stands for no file.
ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(PreferencesTest, AProcessKilledWhileSavingLeavesAWholeStoreBehind) {
    // A child process saves a 1 MB store over and over in the background, every snapshot
    // numbered twice ("n" first, "check" last), and dies at one of three moments of a write.
    // The store read afterwards is always one whole snapshot, and nothing is set aside.
    const std::string bulk(1u << 20, 'x');
    fs::path temporary = File();
    temporary += ".tmp";
    enum class Death { MidWrite, TemporaryOnDisk, JustRenamed };
    struct Moment {
        const char* name;
        Death death;
    };
    const Moment moments[] = {
        // The kernel ends the child inside write() once the file reaches its size limit.
        {"half written", Death::MidWrite},
        {"written, not yet renamed", Death::TemporaryOnDisk},
        {"just renamed", Death::JustRenamed},
    };
    Preferences::Close();  // a forked child has no threads: it starts a writer of its own
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        fs::remove(File());
        fs::remove(temporary);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves through _exit or a signal, so it never runs the destructors inherited
        // from the parent, which own the shared temporary directory.
        if (child == 0) {
            // SIGXFSZ dumps core by default; a limit of zero keeps core files from being left
            // behind.
            rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            // Drops the memory copied from the parent, then saves snapshot 0 in the foreground, so
            // a whole store exists before any write can be cut off.
            Preferences::Reload();
            Preferences::SetString("n", "0");
            Preferences::SetString("bulk", bulk);
            Preferences::SetString("check", "0");
            Preferences::Save();
            if (moment.death == Death::MidWrite) {
                // The limit is 1,572,864 bytes. The first store, slightly over 1,048,576, was
                // written below it; the doubled bulk needs over 2,097,152 and crosses it partway
                // through. It is set after the first save so that only the background writes are
                // affected.
                rlimit limit{bulk.size() * 3 / 2, RLIM_INFINITY};  // room for the first store, not two
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            // The bound lets a child that is never killed come to an end by itself.
            for (int n = 1; n < 100000; ++n) {
                Preferences::SetString("n", std::to_string(n));
                Preferences::SetString("bulk", moment.death == Death::MidWrite ? bulk + bulk : bulk);
                Preferences::SetString("check", std::to_string(n));
                Preferences::SaveInBackground();
            }
            ::_exit(0);
        }
        bool reached = true;
        if (moment.death != Death::MidWrite) {
            ASSERT_TRUE(PollUntil([&] { return InodeOf(File()) != 0; })) << "the child never saved";
            const ino_t firstInode = InodeOf(File());
            reached = PollUntil([&] {
                // A temporary file longer than the bulk alone is almost or entirely written. The
                // rename may still win the race against the kill, and the checks below hold either
                // way.
                if (moment.death == Death::TemporaryOnDisk) return SizeOf(temporary) > bulk.size();
                ino_t now = InodeOf(File());
                return now != 0 && now != firstInode;
            });
            ::kill(child, SIGKILL);
        }
        // Waiting comes before the assertions, so the child is gone and nothing writes to the
        // directory while the parent reads it.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(reached) << "the moment never came";
        // Fails if the child finished its loop and exited normally, since then no save was
        // interrupted.
        ASSERT_TRUE(WIFSIGNALED(status));
        if (moment.death == Death::MidWrite) {
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
            EXPECT_EQ(SizeOf(temporary), bulk.size() * 3 / 2) << "the write was cut off at the limit";
        }

        engine::LogCapture log;
        Preferences::Reload();
        EXPECT_FALSE(Preferences::GetString("n").empty());
        // The two keys stand at opposite ends of the file, so equal values show that both come
        // from one snapshot. The single bulk length also shows that a cut-off double-sized write
        // never replaced the store.
        EXPECT_EQ(Preferences::GetString("check"), Preferences::GetString("n"));
        EXPECT_EQ(Preferences::GetString("bulk").size(), bulk.size());
        EXPECT_FALSE(fs::exists(_dir.Path() / "prefs.json.corrupt"));
        EXPECT_TRUE(log.Lines().empty());
    }
}

}  // namespace
