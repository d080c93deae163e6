/*
 * Takes dialog givers through a whole visit: the player enters the trigger, acts, walks in, talks
 * and leaves, with checks on cameras, speaker turning and timing. A second fixture adds trivia,
 * where a question from a list fills in a story's choices, and the answer decides the outcome of a
 * zone activity and a delayed prize. Tests place the player directly and then step frames so that
 * the trigger can respond. The trivia tests either talk to the giver or hand the controller a
 * question themselves before opening the story.
 */
#include "DialogFixture.h"

#include "core/flags/Currency.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/util/Random.h"
#include "flow/zone/ZoneActivity.h"
#include "progression/dialog/TriviaGiver.h"
#include "progression/dialog/TriviaQuestion.h"
#include "progression/dialog/TriviaQuestionList.h"
#include "progression/rewards/IntReward.h"
#include "world/character/Player.h"
#include "world/interaction/InteractionManager.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace game;
using engine::LogCapture;

namespace dialogtest {
namespace {

// A story with one line and one choice. Tests close it with Continue instead of pressing the
// choice by its label.
constexpr const char* kShort = "section start\n  say \"Hello there\"\n  choice always \"Bye\" -> end\n";

class DialogGiverTest : public DialogTest {
protected:
    Player* ThePlayer() { return engine::FindObjectOfType<Player>(); }
    /// Puts the player inside (or outside) the giver's trigger, as walking there would.
    void Enter(DialogGiver* giver) {
        // For a giver at x = 3 this is x = 1.8, inside the trigger that begins at 1.5. The turning
        // test counts on exactly three frames being stepped here.
        ThePlayer()->transform()->SetPosition(giver->transform()->position() + glm::vec3(-1.2f, 0, 0));
        Step(3);
    }
    void Leave() {
        ThePlayer()->transform()->SetPosition({-6, 0, -6});
        Step(3);
    }
    // The angle about the vertical axis: 0 when facing +z, and minus a quarter turn when facing
    // -x.
    static float Yaw(const engine::Transform* t) { return std::atan2(t->forward().x, t->forward().z); }
};

TEST_F(DialogGiverTest, TheTalkIsOfferedInTheTriggerAndTheWalkInStartsTheConversationOnArrivalOrAfterThreeSeconds) {
    struct Case {
        const char* name;
        glm::vec3 spot;  // the giver's spot, relative to it
        double from, to;  // the seconds after the action within which the conversation starts
    };
    // The player enters 1.2 units to the left of the giver, so the first spot is 0.4 away and is
    // reached before the limit. The second is 30 units off, so the three-second limit starts the
    // conversation instead.
    const Case cases[] = {
        {"a spot the player reaches", {-0.8f, 0, 0}, 0.0, 2.9},
        {"a spot off the ground", {-30, 0, 0}, 3.0, 3.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Conversation(std::string("short ") + c.name, kShort);
        DialogGiver* giver = Giver({"Pellow"}, {{"_dialog", std::string("stories/test/short ") + c.name}}, "DialogGiver", c.name);
        // The spot is moved before the action, which starts the walk towards it.
        giver->transform()->Find("Spot")->SetLocalPosition(c.spot);
        Enter(giver);
        ASSERT_EQ(InteractionManager::Instance->Current(), giver);
        giver->Action();
        const double start = engine::Time::time;
        ASSERT_TRUE(giver->WalkingIn());
        // During the walk-in the view comes from the giver's own first camera, before any line is
        // spoken.
        EXPECT_EQ(giver->CameraManager().CurrentCamera(), giver->transform()->Find("Camera")->gameObject()->GetComponent<engine::VirtualCamera>());
        ASSERT_TRUE(StepUntil([&] { return Runner().IsOpen(); }, 400));
        const double waited = engine::Time::time - start;
        EXPECT_GE(waited, c.from);
        EXPECT_LE(waited, c.to);
        Typed();
        Continue();
        StepSeconds(0.5);
        EXPECT_FALSE(Runner().IsOpen());
        EXPECT_EQ(giver->CameraManager().CurrentCamera(), nullptr) << "the giver lets its cameras go";
        Leave();
        EXPECT_EQ(InteractionManager::Instance->Current(), nullptr);
        // Both cases place their giver at x = 3, so the first has to be gone before the next
        // trigger is built there.
        engine::Object::Destroy(giver->gameObject());
        Step();
    }
}

TEST_F(DialogGiverTest, SpeakersTurnToThePlayerAtFiveRadiansASecondAndBackWhenThePlayerLeaves) {
    DialogGiver* giver = Giver({"Pellow"});
    engine::Transform* speaker = giver->Targets().front()->transform();
    const float before = Yaw(speaker);
    Enter(giver);  // the player stands to the speaker's left: a quarter turn away
    const float turned = std::abs(Yaw(speaker) - before);
    // The amount depends on the frame length: frames of 1/60 s would give 5 * 3 / 60 = 0.25 rad.
    // The turn is thus caught well before it is complete.
    EXPECT_NEAR(turned, 5.0f * 3 * kFrame, 1e-3f) << "three frames at 5 rad/s";
    // A quarter turn is about 1.57 rad and takes some 0.31 s at 5 rad/s, so half a second is
    // enough to finish it.
    StepSeconds(0.5);
    EXPECT_NEAR(Yaw(speaker), -glm::half_pi<float>(), 1e-3f) << "facing the player, about the vertical axis only";

    Leave();
    StepSeconds(0.6);
    EXPECT_NEAR(Yaw(speaker), before, 1e-3f) << "back to where it stood, in half a second";
}

TEST_F(DialogGiverTest, LeavingDuringTheWalkInWithdrawsTheTalkButTheConversationGoesOn) {
    Conversation("short", kShort);
    DialogGiver* giver = Giver({"Pellow"}, {{"_dialog", "stories/test/short"}});
    Enter(giver);
    giver->Action();
    Step();
    // Reports the exit directly and leaves the player in place, so the walk-in itself is not
    // disturbed.
    giver->OnTriggerExit(*ThePlayer()->gameObject()->GetComponent<engine::Collider>());
    EXPECT_EQ(InteractionManager::Instance->Current(), nullptr);
    EXPECT_TRUE(StepUntil([&] { return Runner().IsOpen(); }, 400));
    // Acting again while the conversation is open must not begin another walk-in.
    giver->Action();
    EXPECT_FALSE(giver->WalkingIn()) << "no second talk while this one runs";
}

/// A trivia giver at x = 3 with a list of questions, its zone activity and a prize of 25 coins.
class TriviaTest : public DialogGiverTest {
protected:
    TriviaTest() {
        // The three questions share the same answers, so a test can press "Right" or "Wrong A"
        // whichever question is drawn.
        for (int i = 1; i <= 3; ++i) {
            Engine().content().CreateAsset<TriviaQuestion>("Q" + std::to_string(i), {},
                                                           {{"Question", "Question " + std::to_string(i)},
                                                            {"CorrectAnswer", "Right"},
                                                            {"WrongAnswers", {"Wrong A", "Wrong B", "Wrong C"}}});
        }
        list = Engine().content().CreateAsset<TriviaQuestionList>("Quiz", {}, {{"Questions", {"Q1", "Q2", "Q3"}}});
        Engine().content().CreateAsset<IntReward>("Prize", {}, {{"Reward", "flags/Coins"}, {"Value", 25}});
        // The first choice is the correct one and the other three are wrong. The labels "r" and
        // "w" are replaced on screen by the question's answers, in an order of their own, while
        // each choice keeps its target section.
        Conversation("ask", "section start\n  say \"[QUESTION]\" @N.Host\n  choice once \"r\" -> right\n  choice once \"w\" -> wrong\n"
                            "  choice once \"w\" -> wrong\n  choice once \"w\" -> wrong\n"
                            "section right\n  say \"Yes!\"\n  choice always \"Thanks\" -> end\n"
                            "section wrong\n  say \"No!\"\n  choice always \"Aw\" -> end\n");
        Conversation("answered", "section start\n  say \"Come back later.\"\n  choice always \"Okay\" -> end\n");
        // Built before the giver, whose _zoneActivity field refers to this object by name.
        activity = testsupport::BuildWith<ZoneActivity>("Corner", {{"Info", "activities/TriviaCorner"}});
        completions = 0;
        activity->OnCompleted.AddListener([this](ZoneActivity*) { ++completions; });
        // The cast holds because the type argument at the end asks for a TriviaGiver.
        giver = static_cast<TriviaGiver*>(Giver({"Host"},
                                                {{"TriviaQuestions", "Quiz"},
                                                 {"_zoneActivity", "Corner:ZoneActivity"},
                                                 {"Reward", "Prize"},
                                                 {"_questionText", "stories/test/ask"},
                                                 {"_alreadyAnsweredText", "stories/test/answered"}},
                                                "TriviaGiver"));
        coins = Flag<Currency>("Coins");
    }
    /// Talks to the giver and steps until the question (or the line) is on screen.
    void Ask() {
        // Also serves for a second talk in the same visit, when the player already stands in the
        // trigger.
        Enter(giver);
        giver->Action();
        ASSERT_TRUE(StepUntil([&] { return Runner().IsOpen(); }, 400));
        Typed();
    }
    void Finish() {
        Continue();
        // These 0.3 s count towards the second that a prize waits after the talk.
        StepSeconds(0.3);
        ASSERT_FALSE(Runner().IsOpen());
    }
    std::vector<std::string> Outcomes() {
        std::vector<std::string> outcomes;
        for (const auto& params : analytics->Sent("interaction_event")) {
            // Other interactions send the same event, so the outcomes are picked out by the
            // interaction's name. They keep the order in which they were sent.
            if (params.value("interaction", "") == "zone activity complete") outcomes.push_back(params.value("game_outcome", ""));
        }
        return outcomes;
    }

    TriviaQuestionList* list;
    ZoneActivity* activity;
    TriviaGiver* giver;
    Currency* coins;
    int completions;
};

TEST_F(TriviaTest, TheAnswersShowInARandomOrderAndTheCorrectOneIsKnownWhereverItStands) {
    std::set<size_t> places;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        // Fixed seeds make the shuffles repeatable from run to run.
        engine::Random::Seed(seed);
        // A new question for each seed, because playing one through marks it as seen.
        TriviaQuestion& question = *Engine().content().CreateAsset<TriviaQuestion>(
            "Which" + std::to_string(seed), {},
            {{"Question", "Which?"}, {"CorrectAnswer", "Right"}, {"WrongAnswers", {"Wrong A", "Wrong B", "Wrong C"}}});
        // Set before the story opens, so that its first line already shows this question. This
        // route needs neither the list nor a walk-in.
        Runner().SetTrivia(&question);
        Open(giver, Engine().content().LoadAsset<engine::narrative::StoryAsset>("stories/test/ask"));
        EXPECT_EQ(Line(), "Which?");
        std::vector<std::string> shown = Choices();
        std::multiset<std::string> answers(shown.begin(), shown.end());
        // Compared without regard to order, as the order is what varies here.
        EXPECT_EQ(answers, (std::multiset<std::string>{"Right", "Wrong A", "Wrong B", "Wrong C"}));
        places.insert(std::find(shown.begin(), shown.end(), "Right") - shown.begin());
        const bool pickRight = seed % 2 == 0;
        Press(pickRight ? "Right" : "Wrong B");
        // The answer is known as soon as the button is pressed, before the reply is typed. Odd
        // seeds answer wrongly and even ones rightly, so the result must also be renewed from one
        // talk to the next.
        EXPECT_EQ(giver->AnsweredCorrect(), pickRight);
        Typed();
        EXPECT_EQ(Line(), pickRight ? "Yes!" : "No!");
        Finish();
        EXPECT_TRUE(question.Seen()) << "asked through to the end of the conversation";
        // The controller drops the question when the conversation ends, so the next pass has to
        // set its own.
        EXPECT_EQ(Runner().Trivia(), nullptr);
    }
    // Of the four places, at least three must have held the correct answer over the eight seeds.
    EXPECT_GT(places.size(), 2u) << "the correct answer does not keep one place";
}

TEST_F(TriviaTest, ARightAnswerCompletesTheActivityAndPaysOnceASecondAfterTheTalk) {
    const int before = coins->Value();
    Ask();
    // Which question is drawn is left open, so the check covers just the common beginning.
    EXPECT_TRUE(Line().rfind("Question ", 0) == 0);
    Press("Right");
    Typed();
    Finish();
    // The activity completes when the talk ends, ahead of the prize.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Outcomes(), std::vector<std::string>{"success"});
    StepSeconds(0.5);  // with the 0.3 s of Finish: 0.8 s after the conversation ended
    EXPECT_EQ(coins->Value(), before) << "the prize waits a second";
    // Brings the wait to 0.8 + 0.3 = 1.1 s, just past the second.
    StepSeconds(0.3);
    EXPECT_EQ(coins->Value(), before + 25);
    EXPECT_TRUE(giver->Claimed());

    Ask();
    EXPECT_EQ(Line(), "Come back later.") << "one question a visit";
    Finish();
    // Longer than the prize's delay, so a second payment would have arrived by now.
    StepSeconds(1.5);
    EXPECT_EQ(coins->Value(), before + 25) << "paid once";
}

TEST_F(TriviaTest, AWrongAnswerCompletesTheActivityAsFailedAndPaysNothing) {
    const int before = coins->Value();
    Ask();
    Press("Wrong A");
    Typed();
    Finish();
    StepSeconds(1.5);
    // A wrong answer still completes the activity once; the outcome sent is what differs.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Outcomes(), std::vector<std::string>{"fail"});
    EXPECT_EQ(coins->Value(), before);
    Ask();
    EXPECT_EQ(Line(), "Come back later.");
}

TEST_F(TriviaTest, APrizeOnItsWayIsPaidAtOnceWhenTheGiverGoesFirst) {
    const int before = coins->Value();
    Ask();
    Press("Right");
    Typed();
    Finish();
    // About 0.3 s into the wait, so the payment is still pending when the giver is destroyed.
    engine::Object::Destroy(giver->gameObject());
    Step();
    EXPECT_EQ(coins->Value(), before + 25) << "a scene change in that second loses nothing";
    // Waits past the original due time, to show that the delayed payment does not follow the early
    // one.
    StepSeconds(1.5);
    EXPECT_EQ(coins->Value(), before + 25) << "and it is paid once";
}

TEST_F(TriviaTest, EveryQuestionIsAskedBeforeAnyComesAgainAndAnEmptyListRunsTheAnsweredScript) {
    std::set<std::string> asked;
    for (int i = 0; i < 3; ++i) {
        TriviaQuestion* question = list->GetQuestion();
        ASSERT_NE(question, nullptr);
        // The insertion fails on a repeated text, which would mean that a question came back too
        // early.
        EXPECT_TRUE(asked.insert(question->Question).second);
        question->Played();
    }
    // With all three played, the list answers null once to mark the end of the round; the talk
    // that follows finds a question again.
    EXPECT_EQ(list->GetQuestion(), nullptr);
    Ask();
    EXPECT_TRUE(Line().rfind("Question ", 0) == 0) << "the list starts over once every question has been asked";

    // Emptied while a question is on screen. That conversation keeps its question and is finished
    // below, before the second giver is tried.
    list->Questions.clear();
    TriviaGiver* other = static_cast<TriviaGiver*>(Giver({"Host"},
                                                         {{"TriviaQuestions", "Quiz"},
                                                          {"_zoneActivity", "Corner:ZoneActivity"},
                                                          {"_questionText", "stories/test/ask"},
                                                          {"_alreadyAnsweredText", "stories/test/answered"}},
                                                         "TriviaGiver", "Other"));
    Press("Wrong C");
    Typed();
    Finish();
    Leave();
    // Both givers stand at x = 3, so the action is called on the second one directly. It has no
    // Reward, as nothing is to be won here.
    Enter(other);
    other->Action();
    ASSERT_TRUE(StepUntil([&] { return Runner().IsOpen(); }, 400));
    Typed();
    EXPECT_EQ(Line(), "Come back later.");
}

TEST_F(TriviaTest, AQuestionLineBeyondItsAnswersIsLoggedAndStillAnswers) {
    Runner().SetTrivia(Engine().content().CreateAsset<TriviaQuestion>(
        "Short", {}, {{"Question", "Which?"}, {"CorrectAnswer", "Right"}, {"WrongAnswers", {"Wrong A"}}}));
    // The capture must exist before the story opens, since the messages are logged while the
    // choices are laid out.
    LogCapture log;
    Open(giver, Conversation("five", "section start\n  say \"[QUESTION]\"\n  choice once \"1\" -> end\n  choice once \"2\" -> end\n"
                                     "  choice once \"3\" -> end\n  choice once \"4\" -> end\n  choice once \"5\" -> end\n"));
    EXPECT_TRUE(log.Contains("offers 5 choices for 4 answers", spdlog::level::err));
    EXPECT_TRUE(log.Contains("offers 5 choices and the dialog screen has 4 buttons", spdlog::level::err));
    EXPECT_TRUE(log.Contains("has no wrong answer 2", spdlog::level::err));
    const std::vector<std::string> shown = Choices();
    // Two answers fill the first two choices, the third and fourth keep the story's labels, and
    // the fifth has no button to appear on.
    EXPECT_EQ(std::multiset<std::string>(shown.begin(), shown.end()), (std::multiset<std::string>{"Right", "Wrong A", "3", "4"}))
        << "an answer it lacks shows the story's own";
    Press("Right");
    StepSeconds(0.5);
    EXPECT_FALSE(Runner().IsOpen());
    // The first choice still counts as the correct one, whatever was logged about the others.
    EXPECT_TRUE(giver->AnsweredCorrect());
}

}  // namespace
}  // namespace dialogtest
