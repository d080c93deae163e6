/*
 * Checks how the game's flags and a story's global variables are kept in step, and how the content
 * check judges stories against the shared globals. StartListening copies flag values into the
 * story, and from then on the story's assignments are written back to the flags until
 * StopListening. It therefore has to be called before the story runs. The DialogueVariables object
 * also remembers values between stories, so tests of that memory use one object for several
 * stories.
 */
#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "core/flags/DecimalGameFlag.h"
#include "core/flags/FlagManager.h"
#include "core/flags/IntGameFlag.h"
#include "core/flags/StringGameFlag.h"
#include "engine/Log.h"
#include "engine/narrative/Story.h"
#include "engine/narrative/StoryAsset.h"
#include "progression/dialog/DialogContentCheck.h"
#include "progression/dialog/DialogueVariables.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

using namespace game;
using engine::LogCapture;
using engine::narrative::Story;
using engine::narrative::StoryAsset;
using engine::narrative::Value;

namespace {

constexpr const char* kGlobals =
    "global int Favours = 5\nglobal bool Met = false\nglobal string Nickname = \"kid\"\nglobal float Mood = 0.5\n"
    "global int Coins = 0\nglobal int Rumours = 2\n";

/// Flags of every kind named like the globals, bound to fresh records; "Rumours" has no flag.
class DialogueVariablesTest : public testsupport::GameStateTest {
protected:
    DialogueVariablesTest() {
        favours = MakeFlag<IntGameFlag>("Favours");
        met = MakeFlag<BoolGameFlag>("Met");
        nickname = MakeFlag<StringGameFlag>("Nickname");
        mood = MakeFlag<DecimalGameFlag>("Mood");
        coins = MakeFlag<Currency>("Coins");
        testsupport::MakeBoundFlags();
        globals = Script("Globals", std::string(kGlobals));
    }

    // Creates the asset under "stories/", the full name the content check prints. The compiled
    // form is fetched separately with Script().
    StoryAsset* Script(const std::string& name, const std::string& text) {
        return Engine().content().CreateAsset<StoryAsset>("stories/" + name, {}, {{"Source", text}});
    }
    // One Continue yields one line, so the loop is needed to reach assignments further down.
    static void Play(Story& story) {
        while (story.CanContinue()) story.Continue();
    }

    IntGameFlag* favours;
    BoolGameFlag* met;
    StringGameFlag* nickname;
    DecimalGameFlag* mood;
    Currency* coins;
    StoryAsset* globals;
};

// Favours is 5 in the script and 12 in the flag, and the story must read 12. Mood goes the other
// way: its flag holds 3 but the story keeps 0.5. Rumours has no flag, so it keeps its 2 and the
// missing flag is logged.
TEST_F(DialogueVariablesTest, FlagsGoIntoTheStoryAsItStartsByKindAndGlobalsWithoutAFlagKeepTheirLastValue) {
    favours->Set(12);
    met->Set(true);
    nickname->Set("champ");
    mood->Set(engine::Decimal::FromInt(3));
    coins->Modify(40);
    DialogueVariables variables(globals);
    Story story(Script("Talk", std::string(kGlobals) + "section start\n  say \"hi\"\n")->Script());
    LogCapture log;
    variables.StartListening(story);
    EXPECT_EQ(story.GetGlobal("Favours"), Value(12));
    EXPECT_EQ(story.GetGlobal("Met"), Value(true));
    EXPECT_EQ(story.GetGlobal("Nickname"), Value("champ"));
    EXPECT_EQ(story.GetGlobal("Mood"), Value(0.5f)) << "a decimal flag leaves the story its own value";
    EXPECT_EQ(story.GetGlobal("Coins"), Value(40)) << "a currency is read like any integer flag";
    EXPECT_EQ(story.GetGlobal("Rumours"), Value(2));
    EXPECT_TRUE(log.Contains("Flag not found Rumours"));
    variables.StopListening(story);

    // Rumours becomes 2 * 10 = 20 here. The later story declares 2 again but must start with 20,
    // because both are given to the same variables object.
    Story teller(Script("Teller", std::string(kGlobals) + "section start\n  set Rumours = Rumours * 10\n  say \"told\"\n")->Script());
    variables.StartListening(teller);
    Play(teller);
    variables.StopListening(teller);
    Story later(Script("Later", std::string(kGlobals) + "section start\n  say \"again\"\n")->Script());
    variables.StartListening(later);
    EXPECT_EQ(later.GetGlobal("Rumours"), Value(20)) << "remembered from one conversation to the next";
}

TEST_F(DialogueVariablesTest, EveryAssignmentOfTheStoryIsWrittenToItsFlagAtOnce) {
    DialogueVariables variables(globals);
    Story story(Script("Talk", std::string(kGlobals) +
                                   "section start\n  set Favours = Favours + 1\n  set Met = true\n  set Nickname = \"ace\"\n"
                                   "  say \"done\"\n  set Mood = 2.5\n")->Script());
    // Only Favours and Met are recorded, to check the order of the writes; the other two flags are
    // checked by value.
    std::vector<std::string> writes;
    auto heardFavours = favours->Changed.Subscribe([&] { writes.push_back("Favours=" + std::to_string(favours->Value())); });
    auto heardMet = met->Changed.Subscribe([&] { writes.push_back(std::string("Met=") + (met->Value() ? "true" : "false")); });
    variables.StartListening(story);
    // A single step runs the three assignments before the line and also the Mood assignment after
    // it, since no further line follows.
    story.Continue();
    // The script declares Favours as 5, but the fresh flag's 0 replaces it as listening starts, so
    // adding one gives 1 and not 6.
    EXPECT_EQ(writes, (std::vector<std::string>{"Favours=1", "Met=true"}));
    EXPECT_EQ(nickname->Value(), "ace");
    // Decimal flags are written from the story even though they are not read into it.
    EXPECT_EQ(mood->Value(), *engine::Decimal::Parse("2.5"));
    EXPECT_EQ(*variables.Find("Favours"), Value(1));

    variables.StopListening(story);
    // This story is never passed to StartListening, so its 99 must not reach the flag, which stays
    // at 1.
    Story after(Script("After", std::string(kGlobals) + "section start\n  set Favours = 99\n  say \"x\"\n")->Script());
    after.Continue();
    EXPECT_EQ(favours->Value(), 1) << "a story nobody listens to writes no flag";
}

TEST_F(DialogueVariablesTest, TheContentCheckWantsTheSharedGlobalsAndRefusesCurrencies) {
    // The shared globals themselves are checked too, and the currency is in the list because
    // several expected problems turn on Coins being one.
    std::vector<engine::Asset*> assets{globals, coins};
    assets.push_back(Script("Good", std::string(kGlobals) + "section start\n  say \"x\" @F.Met.True @R.Dorrit.Laugh\n"));
    // The comparison in the initial value does not compile, so this story adds nothing to the
    // expected problems.
    assets.push_back(Script("Short", "global int Favours = 0\nglobal bool Met = 1 == 1\n"));
    // Declares Favours with the wrong type and none of the other five globals, then carries one
    // tag that sets a currency and two that lack their last part.
    assets.push_back(Script("Odd", "global float Favours = 0\nsection start\n  say \"x\" @F.Coins.5 @F.Met @R.Dorrit\n"));
    std::vector<std::string> problems = DialogContentCheck::Find(assets);
    // The comparison is exact, so order counts: stories as listed, and within a story its declared
    // globals, then the missing ones in the shared order, then its tags from left to right.
    const std::vector<std::string> expected = {
        "The story 'stories/Globals' line 5: the global 'Coins' names a currency",
        "The story 'stories/Good' line 5: the global 'Coins' names a currency",
        "The story 'stories/Odd' line 1: the shared global 'Favours' is int, not float",
        "The story 'stories/Odd' does not declare the shared global 'Met' (bool)",
        "The story 'stories/Odd' does not declare the shared global 'Nickname' (string)",
        "The story 'stories/Odd' does not declare the shared global 'Mood' (float)",
        "The story 'stories/Odd' does not declare the shared global 'Coins' (int)",
        "The story 'stories/Odd' does not declare the shared global 'Rumours' (int)",
        "The story 'stories/Odd' line 3: the tag 'F.Coins.5' sets a currency",
        "The story 'stories/Odd' line 3: the tag 'F.Met' needs a flag and a value (F.Name.Value)",
        "The story 'stories/Odd' line 3: the tag 'R.Dorrit' needs a speaker and a reaction (R.Name.Reaction)",
    };
    EXPECT_EQ(problems, expected) << "the one that does not compile is reported as it loads";
}

}  // namespace
