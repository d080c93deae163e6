/*
 * Plays short scripted conversations through the dialog runner and checks the shown line, choices,
 * flags, quests and speakers. A test builds a giver with its named targets, turns script text into
 * a conversation, opens it, then steps frames until the state under test is reached. Since the
 * runner refuses a second conversation while one is open, the tests that loop over cases finish
 * each conversation and wait half a second before the next. Line() holds the full text as soon as
 * a conversation opens, while Shown() holds only what has been typed so far.
 */
#include "DialogFixture.h"

#include "core/events/GameEvent.h"
#include "core/events/IGameEventListener.h"
#include "core/flags/IntGameFlag.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "flow/minigame/GameTimer.h"
#include "progression/quests/Quest.h"

#include <gtest/gtest.h>

using namespace game;
using engine::LogCapture;

namespace dialogtest {
namespace {

/// Counts the raises of a game event while it is registered.
struct EventCounter : IGameEventListener {
    // Registers its own address, so the counter must stay where it was built and the event must
    // outlive it. The destructor deregisters the same address.
    explicit EventCounter(GameEvent* event) : event(event) { event->Register(this); }
    ~EventCounter() override { event->Deregister(this); }
    GameEvent* GetGameEvent() const override { return event; }
    void RaiseEvent() override { ++raised; }
    GameEvent* event;
    int raised = 0;
};

class DialogRunnerTest : public DialogTest {};

// The three lines have no choice between them, so they run as one batch and only "three" is shown.
// The tags of the two unseen lines must still take effect, which the flag, event and quest checks
// prove.
TEST_F(DialogRunnerTest, ABatchShowsItsLastLineAndCarriesOutTheTagsOfEveryLineInOrder) {
    auto* shop = Engine().content().CreateAsset<GameEvent>("Shop Bell");
    EventCounter bell(shop);
    // Both subscriptions append to this one list, so it shows the order across flags and not just
    // within one. It is declared before them and therefore outlives them.
    std::vector<std::string> writes;
    auto heard = Flag<BoolGameFlag>("DorritMet")->FlagChanged.Subscribe([&](GameFlag*) { writes.push_back("DorritMet"); });
    auto counted = Flag<IntGameFlag>("PellowPranks")->FlagChanged.Subscribe([&](GameFlag* flag) {
        // The signal passes the base type. The cast holds because the subscription was made on an
        // IntGameFlag.
        writes.push_back("PellowPranks=" + std::to_string(static_cast<IntGameFlag*>(flag)->Value()));
    });
    DialogGiver* giver = Giver({"Dorrit", "Big Tobbin"});
    Open(giver, Conversation("batch", "section start\n"
                                      "  say \"one\" @N.Big_Tobbin @F.PellowPranks.7 @E.Shop Bell\n"
                                      "  say \"two\" @Q.TobbinErrand\n"
                                      "  say \"three\" @F.DorritMet.True @N.Dorrit\n"
                                      "  choice always \"Bye\" -> end\n"));
    EXPECT_EQ(Line(), "three");
    // The batch names Big Tobbin first and Dorrit last, so the last N. tag decides the name plate,
    // the current target and the camera.
    EXPECT_EQ(NamePlate(), "Dorrit");
    EXPECT_EQ(writes, (std::vector<std::string>{"PellowPranks=7", "DorritMet"}));
    EXPECT_EQ(bell.raised, 1) << "an E. tag raises the game event of that name";
    EXPECT_TRUE(QuestManager::Instance->IsActive(Engine().content().LoadAsset<Quest>("quests/default/TobbinErrand")));
    EXPECT_EQ(giver->CurrentTarget()->Name(), "Dorrit");
    EXPECT_EQ(giver->CurrentTarget()->Camera()->priority(), 100) << "N. switches to the speaker's camera";
}

// The script assignment and the tag both write PellowPranks, 3 and 5 respectively, so the list of
// values heard tells which ran first. In the second case the line stands above the assignment and
// still gives 3, 5. In the third a further line follows, so the assignment waits for the next step
// and the order is 5, 3.
TEST_F(DialogRunnerTest, ATagOnALineRunsAfterTheAssignmentsThatContinueRanWithIt) {
    struct Case {
        const char* name;
        const char* sections;
        std::vector<int> writes;
    };
    const Case cases[] = {
        {"an assignment before the line", "section start\n  set PellowPranks = 3\n  say \"x\" @F.PellowPranks.5\n  choice always \"ok\" -> end\n",
         {3, 5}},
        {"an assignment after the last line runs with it, before its tags",
         "section start\n  say \"x\" @F.PellowPranks.5\n  set PellowPranks = 3\n  choice always \"ok\" -> end\n", {3, 5}},
        {"an assignment after a line that another follows waits for that one",
         "section start\n  say \"x\" @F.PellowPranks.5\n  set PellowPranks = 3\n  say \"y\"\n  choice always \"ok\" -> end\n", {5, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list and subscription for each case keep the writes of one conversation out of the
        // next comparison.
        std::vector<int> writes;
        auto heard = Flag<IntGameFlag>("PellowPranks")->FlagChanged.Subscribe(
            [&](GameFlag* flag) { writes.push_back(static_cast<IntGameFlag*>(flag)->Value()); });
        DialogGiver* giver = Giver({"Pellow"}, {}, "DialogGiver", c.name);
        Open(giver, Conversation(c.name, c.sections));
        EXPECT_EQ(writes, c.writes);
        // The line has to be typed out first, because a single choice is offered through the
        // continue button, which is hidden during typing.
        Typed();
        Continue();
        StepSeconds(0.5);
        EXPECT_FALSE(Runner().IsOpen());
    }
}

// Each case puts one bad tag on a line, followed by another tag and two choices. The error has to
// be logged while the line, both choices and the way to the end stay as they would be without it.
TEST_F(DialogRunnerTest, AMalformedTagIsLoggedAndTheConversationGoesOn) {
    struct Case {
        const char* tag;
        const char* logged;
    };
    const Case cases[] = {
        {"F.PellowPranks", "names no flag and value"},
        {"R.Pellow", "names no speaker and reaction"},
        {"R.Nobody.Laugh", "has no dialog target named 'Nobody'"},
        {"N.Nobody", "<color=red>Dialog Target Nobody not set in lists</color>"},
        {"Q.NoSuchQuest", "Missing quest NoSuchQuest attempted to add from dialog"},
        {"F.NoSuchFlag.1", "Flag not found NoSuchFlag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Made anew in each pass, so a message logged by an earlier case cannot satisfy the check.
        LogCapture log;
        DialogGiver* giver = Giver({"Pellow"}, {}, "DialogGiver", c.tag);
        Open(giver, Conversation(c.tag, std::string("section start\n  say \"Still here\" @") + c.tag +
                                            " @E.Nothing Listens\n  choice always \"A\" -> end\n  choice always \"B\" -> end\n"));
        EXPECT_TRUE(log.Contains(c.logged, spdlog::level::err)) << c.logged;
        EXPECT_EQ(Line(), "Still here");
        EXPECT_EQ(Choices(), (std::vector<std::string>{"A", "B"}));
        // With two choices the buttons are there before typing ends, so no wait is needed before
        // pressing one.
        Press("B");
        StepSeconds(0.5);
        EXPECT_FALSE(Runner().IsOpen());
    }
}

TEST_F(DialogRunnerTest, MarkersAreReplacedInTheShownLine) {
    struct Case {
        const char* line;
        float timer;  // 0: the giver has no timer
        const char* shown;
    };
    const Case cases[] = {
        {"Press [c] then [c]", 0, "Press # then #"},
        {"You have [TIME] seconds", 0, "You have [TIME] seconds"},
        {"You have [TIME] seconds, [TIME]!", 60, "You have 60 seconds, 60!"},
        {"Only [TIME] s", 7.5f, "Only 7.5 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        DialogGiver* giver = Giver({"Pellow"}, {}, "DialogGiver", c.line);
        // The timer goes on the giver's own game object before the conversation opens, since the
        // markers are already replaced when the line is checked. A length of 60 reads "60" without
        // decimals, and 7.5 keeps its fraction.
        if (c.timer > 0) testsupport::SetFields(*giver->gameObject()->AddComponent<GameTimer>(), {{"_timerLength", c.timer}});
        Open(giver, Conversation("marker", std::string("section start\n  say \"") + c.line + "\"\n  choice always \"ok\" -> end\n"));
        EXPECT_EQ(Line(), c.shown);
        Typed();
        Continue();
        StepSeconds(0.5);
    }
}

// The bold tags are never revealed as characters: the first visible step is "H", and the finished
// text reads "Hey there".
TEST_F(DialogRunnerTest, TheTypewriterRevealsACharacterAFrameAndATapShowsTheRest) {
    DialogGiver* giver = Giver({"Pellow"});
    Open(giver, Conversation("typing", "section start\n  say \"<b>Hey</b> there\" @N.Pellow\n  choice always \"Go on\" -> next\n"
                                       "section next\n  say \"Again\"\n  choice always \"The END\" -> end\n"));
    EXPECT_EQ(Shown(), "") << "nothing shows in the first 0.2 s";
    // Waits out the initial pause and stops on the first frame with a character, so the loop below
    // starts at "H".
    ASSERT_TRUE(StepUntil([&] { return !Shown().empty(); }, 60));
    std::vector<std::string> revealed;
    for (int i = 0; i < 3; ++i) {
        // Read before stepping, so the three entries are three consecutive frames, each one
        // character longer than the last.
        revealed.push_back(Shown());
        Step();
    }
    EXPECT_EQ(revealed, (std::vector<std::string>{"H", "He", "Hey"}));
    EXPECT_TRUE(Talking(giver, "Pellow")) << "the speaker talks while the line is typed";
    EXPECT_FALSE(Active("Continue"));

    // The tap is acted on in the next frame, hence the single step before the checks.
    ASSERT_TRUE(driver.Tap());
    Step();
    EXPECT_EQ(Shown(), "Hey there");
    EXPECT_FALSE(Runner().Typing());
    EXPECT_TRUE(Active("Continue")) << "with a single choice the continue button comes in the frame of the tap";
    EXPECT_FALSE(Talking(giver, "Pellow"));
    EXPECT_EQ(ContinueSprite(), "dialog/continue");

    Continue();
    Typed();
    EXPECT_EQ(Shown(), "Again");
    EXPECT_EQ(ContinueSprite(), "dialog/finish") << "a choice with \"end\" in any case finishes";
}

TEST_F(DialogRunnerTest, ChoicesShowBeforeTheTypingAndTakingOneStopsIt) {
    DialogGiver* giver = Giver({"Pellow"});
    Open(giver, Conversation("choices", "section start\n  say \"A rather long line that takes a while to type\" @N.Pellow\n"
                                        "  choice once \"Ask\" -> ask\n  choice always \"Leave\" -> end\n"
                                        "section ask\n  say \"Asked.\"\n  choice always \"Bye\" -> end\n"));
    EXPECT_EQ(Choices(), (std::vector<std::string>{"Ask", "Leave"}));
    // Long enough to pass the 0.2 s in which nothing shows, yet far too short for 45 characters at
    // one a frame, so the line is still being typed when the choice is pressed.
    StepSeconds(0.3);
    ASSERT_TRUE(Runner().Typing());
    ASSERT_TRUE(Talking(giver, "Pellow"));
    Press("Ask");
    EXPECT_FALSE(Talking(giver, "Pellow")) << "a choice that cuts the line short stops the talking too";
    Typed();
    EXPECT_EQ(Shown(), "Asked.");
    // A lone choice is not listed among the choices; it is taken with the continue button instead.
    EXPECT_EQ(Choices(), std::vector<std::string>{});
}

// A laugh replaces the talking only for the line that carries the tag. The second line has no N.
// tag, so Pellow is still the speaker and must talk again there.
TEST_F(DialogRunnerTest, ASpeakerWhoLaughsDoesNotTalkThroughTheNextLine) {
    DialogGiver* giver = Giver({"Pellow"});
    Open(giver, Conversation("laugh", "section start\n  say \"Ha!\" @N.Pellow @R.Pellow.Laugh\n  choice always \"What?\" -> next\n"
                                      "section next\n  say \"Nothing.\"\n  choice always \"Bye\" -> end\n"));
    // Typing starts only after the initial pause, so the test waits for it; checking at once would
    // find nobody talking for the wrong reason.
    ASSERT_TRUE(StepUntil([&] { return Runner().Typing(); }, 120));
    EXPECT_FALSE(Talking(giver, "Pellow"));
    ASSERT_TRUE(StepUntil([&] { return !Runner().Typing(); }, 600));
    EXPECT_EQ(Runner().LaughingTargets(), std::vector<std::string>{}) << "forgotten once the line is typed";
    Continue();
    ASSERT_TRUE(StepUntil([&] { return Runner().Typing(); }, 120));
    EXPECT_TRUE(Talking(giver, "Pellow"));
}

TEST_F(DialogRunnerTest, TheEndOfAConversationHandsTheScreenBackAndOnlyOneRunsAtATime) {
    DialogGiver* giver = Giver({"Pellow"});
    DialogGiver* other = Giver({"Dorrit"}, {}, "DialogGiver", "Other");
    auto* story = Conversation("short", "section start\n  say \"Hi\"\n  choice always \"Bye\" -> end\n");
    Open(giver, story);
    LogCapture log;
    // The refusal must leave the running conversation untouched, so the giver is compared right
    // after it.
    EXPECT_FALSE(Runner().StartDialog(other, story));
    EXPECT_EQ(Runner().Giver(), giver);
    other->Talk();
    EXPECT_FALSE(other->WalkingIn()) << "a talk is ignored while a conversation is open";

    Typed();
    Continue();
    StepSeconds(0.5);
    EXPECT_FALSE(Runner().IsOpen());
    // Closing takes some frames, so the HUD and the dialog are checked only after the half second
    // above.
    EXPECT_TRUE(UIManager::Instance->ViewIsVisible(Engine().content().LoadAsset<ViewConfig>("views/ZoneHud")));
    EXPECT_FALSE(DialogVisible());
}

TEST_F(DialogRunnerTest, AStoryThatCannotRunEndsTheConversationWithALoggedError) {
    DialogGiver* giver = Giver({"Pellow"});
    // Capturing starts before the broken script is created, so messages from compiling it are
    // covered as well as those from running it.
    LogCapture log;
    auto* broken = Conversation("broken", "section start\n  goto nowhere\n");
    ASSERT_EQ(broken->Script(), nullptr);
    // A story without a compiled script is still accepted by StartDialog. The conversation opens
    // and then ends by itself, which is why the call returns true and the runner is closed half a
    // second later.
    ASSERT_TRUE(Runner().StartDialog(giver, broken));
    StepSeconds(0.5);
    EXPECT_FALSE(Runner().IsOpen());
    EXPECT_TRUE(log.Contains("no section is named 'nowhere'", spdlog::level::err));

    // The divisor is a global holding 0, so the fault comes when the assignment runs. That
    // assignment follows the last line and therefore runs together with "before".
    ASSERT_TRUE(Runner().StartDialog(giver, Conversation("fault", "global int zero = 0\nsection start\n  say \"before\"\n  set PellowPranks = 1 / zero\n")));
    StepSeconds(0.5);
    EXPECT_FALSE(Runner().IsOpen()) << "a fault while it runs ends it; the game goes on";
    EXPECT_TRUE(log.Contains("division by zero; the story ends", spdlog::level::err));
}

}  // namespace
}  // namespace dialogtest
