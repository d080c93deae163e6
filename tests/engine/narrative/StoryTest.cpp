/*
 * Compiles small story scripts from text and checks what they play, report and refuse. Most tests
 * pass a script through Compiled, build a Story on the result and step it with Continue while
 * CanContinue holds, then look at choices, tags, globals or the captured log. Others call the
 * compiler directly to check its error messages and its nesting limit. The last fixture writes
 * story files to a temporary folder and loads them through a ContentStore. A Story without a
 * script counts as already ended, and several checks rely on that.
 */
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/narrative/Story.h"
#include "engine/narrative/StoryAsset.h"
#include "engine/narrative/StoryScript.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace engine::narrative {
namespace {

// Reports compile errors as test failures without stopping, since a gtest ASSERT cannot be used in
// a function that returns a value. After a failed compile the caller gets a null script, and a
// Story built on it has simply ended.
std::shared_ptr<const StoryScript> Compiled(const std::string& text) {
    std::vector<std::string> errors;
    auto script = StoryScript::Compile(text, "test.story", errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
    return script;
}

/// Plays a story through: each line as its text, each offer of choices as "[a|b]", taking the
/// picks in order; "(end)" once it is over.
std::string Transcript(Story& story, std::vector<int> picks) {
    std::string out;
    size_t next = 0;
    // Each round plays the lines up to the next offer and takes one pick, so a script that keeps
    // returning to its menu stops after 100 rounds.
    for (int guard = 0; guard < 100; ++guard) {
        while (story.CanContinue()) out += story.Continue() + "/";
        if (story.CurrentChoices().empty()) return out + "(end)";
        out += "[";
        // The separator goes before each choice except the one with index 0.
        for (const auto& choice : story.CurrentChoices()) out += (choice.Index ? "|" : "") + choice.Text;
        out += "]/";
        // Running out of picks returns the transcript without "(end)", which tells an unanswered
        // offer from a finished story.
        if (next >= picks.size()) return out;
        // A pick is an index into the choices offered now, not a place in the script. With picks
        // 0, 0 the once case takes "Ask" first and then "Bye", which has moved up to index 0.
        EXPECT_TRUE(story.ChooseChoiceIndex(picks[next++]));
    }
    return out + "(runaway)";
}

TEST(StoryTest, ScriptsPlayAsWritten) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<int> picks;
        const char* transcript;
    };
    // Some cases depend on their numbers. With n = 2 the elif branch runs, then n becomes 2 * 10 -
    // 1 = 19 and passes the range test. The float case computes 1 / 4 + 1 = 1.25, which a float
    // holds exactly, so == is reliable there; int division would have given 1.
    const Case cases[] = {
        {"the first section starts and goto jumps",
         "section start\n  say \"one\"\n  goto far\nsection near\n  say \"skipped\"\nsection far\n  say \"two\"\n  end\n",
         {}, "one/two/(end)"},
        {"the end of a section ends the story", "section start\n  say \"only\"\nsection next\n  say \"never\"\n", {}, "only/(end)"},
        {"a once choice goes once taken, an always choice stays",
         "section menu\n  say \"Well?\"\n  choice once \"Ask\" -> ask\n  choice always \"Bye\" -> end\n"
         "section ask\n  say \"Asked.\"\n  goto menu\n",
         {0, 0}, "Well?/[Ask|Bye]/Asked./Well?/[Bye]/(end)"},
        {"a choice shows while its condition holds",
         "global bool met = false\nsection menu\n  say \"Hi\"\n  choice always \"Again\" if met -> again\n"
         "  choice always \"Meet\" if not met -> meet\nsection meet\n  set met = true\n  goto menu\nsection again\n  say \"Again!\"\n",
         {0, 0}, "Hi/[Meet]/Hi/[Again]/Again!/(end)"},
        {"if, elif and else follow the globals",
         "global int n = 2\nsection start\n  if n > 2\n    say \"big\"\n  elif n == 2\n    say \"two\"\n  else\n    say \"small\"\n  endif\n"
         "  set n = n * 10 - 1\n  if n >= 19 and n < 20 or false\n    say \"nineteen\"\n  endif\n",
         {}, "two/nineteen/(end)"},
        {"choices gathered inside an if", "global bool vip = true\nsection start\n  say \"Menu\"\n  if vip\n    choice once \"Secret\" -> end\n  endif\n  choice once \"Plain\" -> end\n",
         {1}, "Menu/[Secret|Plain]/(end)"},
        {"no choice left ends the story", "section start\n  say \"Last\"\n  choice once \"Gone\" if false -> end\n", {}, "Last/(end)"},
        {"strings join and compare", "global string who = \"Dor\"\nsection start\n  set who = who + \"rit\"\n  if who == \"Dorrit\"\n    say \"yes\"\n  endif\n",
         {}, "yes/(end)"},
        {"an int widens into a float", "global float mood = 1\nsection start\n  set mood = mood / 4 + 1\n  if mood == 1.25\n    say \"quarter\"\n  endif\n",
         {}, "quarter/(end)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Story story(Compiled(c.script));
        EXPECT_EQ(Transcript(story, c.picks), c.transcript);
    }
}

TEST(StoryTest, AssignmentsNotifyInOrderInsideTheContinueThatRunsThem) {
    Story story(Compiled("global int a = 0\nglobal bool b = false\nsection start\n  set a = 1\n  say \"first\" @T.one\n"
                         "  set a = a + 1\n  set b = true\n  say \"second\"\n  set a = 7\n  choice once \"x\" -> end\n"));
    // This is 1 only while Continue is running, so the "1:" in front of each entry shows that the
    // handler was called inside that call and not after it.
    int continues = 0;
    std::vector<std::string> heard;
    // The subscription has to stay in a variable, or the handler would be dropped at once.
    auto sub = story.VariableChanged.Subscribe([&](const std::string& name, const Value& value) {
        heard.push_back(std::to_string(continues) + ":" + name + "=" + value.ToText());
    });
    auto next = [&] {
        ++continues;
        std::string text = story.Continue();
        --continues;
        return text;
    };
    EXPECT_EQ(next(), "first");
    EXPECT_EQ(heard, (std::vector<std::string>{"1:a=1"})) << "what follows the line waits for the next one";
    EXPECT_EQ(next(), "second");
    // The second call reports a = 1 + 1 = 2 and b before its line, and a = 7 after it, because
    // only the choice is left.
    EXPECT_EQ(heard, (std::vector<std::string>{"1:a=1", "1:a=2", "1:b=True", "1:a=7"}))
        << "with no line after it, the rest up to the choices runs with the last line";
    EXPECT_FALSE(story.CanContinue());
    EXPECT_EQ(story.CurrentChoices().size(), 1u);

    EXPECT_TRUE(story.SetGlobal("a", Value(40)));
    EXPECT_EQ(story.GetGlobal("a"), Value(40));
    EXPECT_EQ(heard.size(), 4u) << "setting from outside tells nobody";
    EXPECT_EQ(story.GlobalNames(), (std::vector<std::string>{"a", "b"}));
}

TEST(StoryTest, TagsAreKeptApartFromTheText) {
    // An @ inside the quotes is plain text. After the closing quote each @ starts a tag, which may
    // contain spaces and runs to the next @ or to the // comment, with the blanks at its end
    // dropped.
    Story story(Compiled("section start\n  say \"Mail me @ home [c]\" @N.Dorrit_Prankel @F.Met.True @E.Open Shop // said loudly\n"));
    EXPECT_EQ(story.Continue(), "Mail me @ home [c]");
    EXPECT_EQ(story.CurrentTags(), (std::vector<std::string>{"N.Dorrit_Prankel", "F.Met.True", "E.Open Shop"}));
    EXPECT_EQ(story.CurrentText(), "Mail me @ home [c]");
}

TEST(StoryTest, GlobalsKeepTheirKind) {
    Story story(Compiled("global int n = 1\nglobal float f = 0.5\nglobal bool b = true\nglobal string s = \"x\"\nsection start\n  say \"hi\"\n"));
    LogCapture log;
    // An int is accepted for a float global and stored as 3.0, the one conversion this test
    // allows.
    EXPECT_TRUE(story.SetGlobal("f", Value(3)));
    EXPECT_EQ(story.GetGlobal("f"), Value(3.0f));
    // A value of the wrong kind or an undeclared name is refused with false, and n still holds 1
    // afterwards.
    EXPECT_FALSE(story.SetGlobal("n", Value("seven")));
    EXPECT_FALSE(story.SetGlobal("b", Value(1)));
    EXPECT_FALSE(story.SetGlobal("missing", Value(1)));
    EXPECT_EQ(story.GetGlobal("n"), Value(1));
    EXPECT_EQ(story.GetGlobal("missing"), std::nullopt);
    EXPECT_TRUE(log.Contains("declares no global 'missing'", spdlog::level::err));
    EXPECT_EQ(story.GetGlobal("s"), Value("x"));
}

TEST(StoryTest, AFaultWhileRunningEndsTheStoryWithALoggedError) {
    struct Case {
        const char* name;
        const char* script;
        // What the calls to Continue returned, each followed by a slash. A lone "/" means the
        // first call met the fault before reaching a line and returned empty text.
        const char* lines;
        // Only a part of the logged message, so a case may leave out the story name in front.
        const char* logged;
    };
    const Case cases[] = {
        {"division by zero", "global int n = 0\nsection start\n  say \"before\"\n  set n = 10 / n\n  say \"after\"\n", "before/",
         "Story 'test.story' line 4: division by zero; the story ends"},
        {"an int out of range", "global int n = 2147483647\nsection start\n  set n = n + 1\n  say \"never\"\n", "/",
         "line 3: an int went out of range (2147483648)"},
        {"a loop without a line", "section a\n  goto b\nsection b\n  goto a\n", "/", "without reaching a line"},
        {"a float division by zero", "global float f = 1\nsection start\n  say \"x\"\n  set f = f / 0\n", "x/", "line 4: division by zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Story story(Compiled(c.script));
        std::string lines;
        while (story.CanContinue()) lines += story.Continue() + "/";
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(story.HasEnded());
        EXPECT_TRUE(story.CurrentChoices().empty());
        EXPECT_TRUE(log.Contains(c.logged, spdlog::level::err));
        EXPECT_FALSE(story.Error().empty());
        EXPECT_EQ(story.Continue(), "") << "asking more of an ended story is refused, not a crash";
    }
    LogCapture log;
    Story story(Compiled("section start\n  say \"a\"\n  choice once \"b\" -> end\n"));
    story.Continue();
    // Only index 0 is on offer, so 3 is refused and logged rather than used to index the list.
    EXPECT_FALSE(story.ChooseChoiceIndex(3));
    EXPECT_TRUE(log.Contains("there is no choice 3", spdlog::level::err));
    // A null script is what a failed compile leaves behind, so building a Story on it has to work.
    Story none(nullptr);
    EXPECT_FALSE(none.CanContinue());
    EXPECT_TRUE(none.HasEnded());
}

TEST(StoryTest, CompileErrorsNameTheSourceAndTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Each script breaks one rule, and the number after the source name is the line to blame. A
    // missing endif is reported at the if that was opened, and a repeated section at its second
    // appearance.
    const Case cases[] = {
        {"section a\n  goto nowhere\n", "s.story:2: no section is named 'nowhere'"},
        {"section a\n  set x = 1\n", "s.story:2: no global is named 'x'"},
        {"global int n = 0\nsection a\n  set n = true\n", "s.story:3: the int global 'n' cannot be set to bool"},
        {"global int n = 0\nsection a\n  if n\n  endif\n", "s.story:3: the condition of an if must be bool, not int"},
        {"section a\n  if true\n  say \"x\"\n", "s.story:2: this if has no endif"},
        {"section a\n  choice once \"x\" -> end\n  say \"late\"\n", "s.story:3: only more choices may follow the choices of a section"},
        {"section a\n  say \"open\n", "s.story:2: a text is not closed with \""},
        {"section a\nsection a\n", "s.story:2: the section 'a' is written twice"},
        {"section a\n  \"loose text\"\n", "s.story:2: a line of text is written: say \"...\""},
        {"section a\n  set @T.x\n", "s.story:2: only a say line carries tags"},
        {"section a\nglobal int late = 1\n", "s.story:2: globals are declared before the first section"},
        {"global bool b = 3\n", "s.story:1: the bool global 'b' cannot start as int"},
        {"global int n = 1\nsection a\n  if n < \"x\"\n  endif\n", "s.story:3: '<' cannot compare int with string"},
        {"section a\n  choice \"x\" -> end\n", "s.story:2: a choice is 'choice once'"},
        {"section a\n  say \"x\" @N.a @\n", "s.story:2: a tag is empty"},
        {"section a\n  wander off\n", "s.story:2: unknown statement 'wander'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> errors;
        EXPECT_EQ(StoryScript::Compile(c.script, "s.story", errors), nullptr);
        // Asserted because front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        // Finding the text at position 0 means the message starts with it, so a message may go on
        // with further detail.
        EXPECT_EQ(errors.front().rfind(c.error, 0), 0u) << errors.front();
    }
    std::vector<std::string> errors;
    // Both jumps go to missing sections, so the compiler has to carry on after the first error to
    // report two.
    StoryScript::Compile("section a\n  goto x\n  goto y\n", "s.story", errors);
    EXPECT_EQ(errors.size(), 2u) << "every problem is reported, not only the first";
}

// Joins copies of a piece into one string, reserving the whole length up front because callers ask
// for up to 100,000 copies. The count must not be negative, as it is converted to an unsigned
// size.
std::string Repeated(const std::string& piece, int times) {
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(StoryTest, NestingBeyondTheLimitIsACompileErrorNamingTheLine) {
    struct Case {
        const char* name;
        std::string expression;
        bool compiles;
    };
    // The pair of 64 and 65 parentheses marks the exact edge of the limit. The very long cases,
    // among them chains of minus and not, must end in an ordinary compile error however deep they
    // go.
    const Case cases[] = {
        {"parentheses at the limit", Repeated("(", 64) + "1" + Repeated(")", 64), true},
        {"parentheses past it", Repeated("(", 65) + "1" + Repeated(")", 65), false},
        {"ten thousand parentheses", Repeated("(", 10'000) + "1" + Repeated(")", 10'000), false},
        {"a hundred thousand minuses", Repeated("- ", 100'000) + "1", false},
        {"a hundred thousand nots", "1 == 1 and " + Repeated("not ", 100'000) + "true", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expression containing "true" is a bool and goes to b, the others to n. With the
        // wrong global, a script could fail over its kind instead of its depth.
        const bool condition = c.expression.find("true") != std::string::npos;
        const std::string script = std::string("global int n = 0\nglobal bool b = false\nsection a\n  set ") +
                                   (condition ? "b" : "n") + " = " + c.expression + "\n";
        std::vector<std::string> errors;
        auto compiled = StoryScript::Compile(script, "s.story", errors);
        EXPECT_EQ(compiled != nullptr, c.compiles);
        if (c.compiles) continue;
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "s.story:4: the expression nests deeper than 64 levels of parentheses, not and -");
    }
}

// The nesting limit does not apply to chains of + or and, so these must both compile and run. The
// sum is 1 + 99,999 = 100,000. In the condition, "false and" skips the 1 / 0, which would
// otherwise end the story with an error, and "or b" then makes the whole true.
TEST(StoryTest, LongChainsRunInALoop) {
    // Each chain is hundreds of thousands of operations deep on its left.
    const std::string script = "global int n = 0\nglobal bool b = false\nsection a\n"
                               "  set n = 1" + Repeated(" + 1", 99'999) + "\n"
                               "  set b = true" + Repeated(" and true", 99'999) + "\n"
                               "  if false and 1 / 0 == 0 or b\n    say \"done\"\n  endif\n";
    Story story(Compiled(script));
    EXPECT_EQ(story.Continue(), "done") << "and/or still skip their right side";
    EXPECT_EQ(story.GetGlobal("n"), Value(100'000));
    EXPECT_EQ(story.GetGlobal("b"), Value(true));
    EXPECT_TRUE(story.Error().empty()) << story.Error();
}

TEST(StoryTest, ATextThatGrowsPastTheLimitEndsTheStory) {
    LogCapture log;
    // The text starts at 7 bytes and doubles each time: 17 doublings give 917,504 bytes, and the
    // 18th would give 1,835,008, past the limit of 1,048,576. The story therefore ends long before
    // the 64 doublings are done, and its line is never reached.
    Story story(Compiled("global string big = \"doubled\"\nsection a\n" + Repeated("  set big = big + big\n", 64) +
                         "  say \"never\"\n"));
    EXPECT_EQ(story.Continue(), "");
    EXPECT_TRUE(story.HasEnded());
    EXPECT_TRUE(log.Contains("a text grew past 1048576 bytes; the story ends", spdlog::level::err));
    // The global must not be left holding the oversized text.
    EXPECT_LE(story.GetGlobal("big")->AsString().size(), 1u << 20);
}

/// A content folder of its own with story files in it.
class StoryContentTest : public ::testing::Test {
protected:
    // The folder path is a member initializer, so it is set before this body runs. Each temporary
    // stream closes at the end of its statement, which puts the files on disk before a test loads
    // them.
    StoryContentTest() {
        std::filesystem::create_directories(root / "stories/city");
        std::ofstream(root / "stories/city/Dorrit.story") << "global int Favours = 0\nsection start\n  say \"Hi!\" @N.Dorrit\n";
        std::ofstream(root / "stories/Broken.story") << "section start\n  say \"fine\"\n  goto missing\n";
    }
    ~StoryContentTest() override { std::filesystem::remove_all(root); }

    // The process id and test name keep runs side by side from sharing, and deleting, one
    // another's folder. The test name is available because gtest builds the fixture while its test
    // is current.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("stories-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(StoryContentTest, StoryFilesLoadAsAssetsCompiledAsTheyLoadWithErrorsNamingFileAndLine) {
    ContentStore store(root);
    auto* dorrit = store.LoadAsset<StoryAsset>("stories/city/Dorrit");
    ASSERT_NE(dorrit, nullptr);
    ASSERT_NE(dorrit->Script(), nullptr);
    // The asset is named after the file alone, without folder or extension.
    EXPECT_EQ(dorrit->name(), "Dorrit");
    EXPECT_EQ(dorrit->Script()->Globals().at(0).name, "Favours");
    EXPECT_EQ(dorrit->Script()->Tags().at(0).tag, "N.Dorrit");

    // Set up just before the load, because loading is what compiles the story and logs its errors.
    LogCapture log;
    auto* broken = store.LoadAsset<StoryAsset>("stories/Broken");
    // A broken story still loads as an asset; only its script is null, so callers have to tell the
    // two apart.
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->Script(), nullptr);
    EXPECT_TRUE(log.Contains((root / "stories/Broken.story").string() + ":3: no section is named 'missing'", spdlog::level::err));
    Story story(broken->Script());
    EXPECT_FALSE(story.CanContinue()) << "a story that did not compile has ended before it starts";
    // Of the two stories in the folder only Broken fails, hence a count of 1.
    EXPECT_EQ(ContentStore(root).Validate(), 1) << "the content check compiles every story";
}

}  // namespace
}  // namespace engine::narrative
