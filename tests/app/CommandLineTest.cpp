/*
 * Checks the option parser and the script runner directly, without launching the game. The runner
 * is driven by calling Tick by hand, with two commands registered here: one that finishes at once
 * and one that stays pending over several frames.
 */
#include "app/CommandLine.h"
#include "app/HeadlessScript.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(CommandLineTest, ReadsEveryOptionAndRefusesMistakes) {
    std::string error;
    auto line = CommandLine::Parse({"--headless", "--frames", "120", "--fast", "--scene", "Sandbox", "--script", "s.txt"}, error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->headless);
    EXPECT_TRUE(line->fast);
    EXPECT_EQ(*line->frames, 120);
    EXPECT_EQ(line->scene, "Sandbox");
    EXPECT_EQ(line->script, "s.txt");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Case& c : {Case{{"--bogus"}, "unknown option '--bogus'"}, Case{{"--frames"}, "--frames needs a number of frames"},
                          Case{{"--frames", "x"}, "--frames needs a number of frames, not 'x'"},
                          Case{{"--scene"}, "--scene needs a scene name"}}) {
        // A refused command line gives an empty result and leaves its reason in error.
        EXPECT_FALSE(CommandLine::Parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(HeadlessScriptTest, RunsCommandsInOrderAcrossFramesAndStopsAtTheFirstFailure) {
    auto script = HeadlessScript::FromText("# comment\nsay hello\n\nhold 2\nsay \"two words\"\nnope\nsay never\n", "t");
    std::vector<std::string> said;
    script.Register("say", [&](const std::vector<std::string>& a) -> HeadlessScript::Result {
        said.push_back(a.at(0));
        return {};
    });
    script.Register("hold", [](const std::vector<std::string>& a) -> HeadlessScript::Result {
        // The counter is shared because the returned check outlives this handler. "hold 2" sees 2,
        // 1 and 0 on successive polls, so it finishes in the third Tick, which then goes on to
        // "say" and fails at "nope".
        auto left = std::make_shared<int>(std::stoi(a.at(0)));
        return {[left] { return (*left)-- <= 0; }, ""};
    });
    EXPECT_EQ(script.Tick(), HeadlessScript::Status::Running);
    EXPECT_EQ(said, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(script.Tick(), HeadlessScript::Status::Running);
    EXPECT_EQ(script.Tick(), HeadlessScript::Status::Failed);
    EXPECT_EQ(said, (std::vector<std::string>{"hello", "two words"}));
    EXPECT_EQ(script.Error(), "t:6: unknown command 'nope'");
}

}  // namespace
}  // namespace app
