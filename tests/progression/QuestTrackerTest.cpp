/*
 * Follows quest cards from the queue to the screen and away again by stepping frames of fixed
 * length. A test makes its quests, then the tracker, then calls Bind, which raises the data-bound
 * event with the tracker already in place. Quest changes queue cards while the HUD screen is
 * hidden; showing the screen lets them out, a few in each pass. The expected times add up over the
 * calls to Seconds, so inserting a wait shifts each later check in that test.
 */
#include "QuestViewFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/ui/UIView.h"
#include "progression/quest_views/QuestCard.h"
#include "progression/quest_views/QuestProgressView.h"

#include <gtest/gtest.h>

using namespace game;

namespace questtest {
namespace {

constexpr float kDt = 0.05f;

/// The tracker beside a plain HUD screen it follows (hidden until a test shows it).
class QuestCardTest : public QuestViewTest {
protected:
    // The screen is built first because the tracker refers to it by name as "HudScreen:UIView".
    // The tracker's own transform is the list that holds the cards.
    void MakeTracker() {
        screen = testsupport::BuildFromJson<UIView>(Json{{"name", "HudScreen"}, {"components", {{{"type", "UIView"}}}}});
        tracker = testsupport::BuildFromJson<QuestProgressView>(Json{
            {"name", "Tracker"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "QuestProgressView"}, {"_uiView", "HudScreen:UIView"}, {"_questListTransform", ".:Transform"},
               {"_cardTemplate", "TrackerCard"}}}}});
    }
    // Returns null when the quest has no card, which is how a test sees that a card was destroyed
    // and not merely hidden.
    QuestCard* CardOf(const Quest* quest) const {
        for (QuestCard* card : tracker->Cards()) {
            if (card->BoundQuest() == quest) return card;
        }
        return nullptr;
    }
    static float Alpha(QuestCard* card) { return card->gameObject()->GetComponent<engine::CanvasGroup>()->alpha(); }
    // The horizontal distance from the resting place: 0 when the card is fully in, kHiddenOffset
    // when it is out.
    static float Offset(QuestCard* card) { return card->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x; }
    // Cards stay in the tracker's list while inactive, so the size of that list would count hidden
    // ones too.
    int ShownCards() const {
        int shown = 0;
        for (QuestCard* card : tracker->Cards()) shown += card->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }
    void Seconds(double s) { StepSeconds(s, kDt); }

    UIView* screen = nullptr;
    QuestProgressView* tracker = nullptr;
};

TEST_F(QuestCardTest, AShownCardIsInAtOnePointFourSecondsLeavesAtSevenPointTwoAndIsGoneAtSevenPointFour) {
    Simple("Hunt", "World");
    MakeTracker();
    // No flag changes in this test; binding with the quest in the world order is enough to queue
    // its card.
    Bind({{"_WorldQuestOrder", {"Hunt"}}});
    QuestCard* card = CardOf(Q("Hunt"));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->gameObject()->activeSelf()) << "queued while the HUD is hidden";
    EXPECT_EQ(tracker->QueuedCards(), 1u);

    screen->Show();
    EXPECT_TRUE(card->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Offset(card), QuestCard::kHiddenOffset);
    Seconds(0.95);
    EXPECT_FLOAT_EQ(Alpha(card), 0.0f) << "it waits a second";
    // The waits are differences, so that the total here is 1.4 seconds after the screen was shown.
    Seconds(1.4 - 0.95);
    EXPECT_NEAR(Offset(card), 0.0f, 1e-3f);
    EXPECT_NEAR(Alpha(card), 1.0f, 1e-3f);
    Seconds(7.2 - 1.4);
    EXPECT_NEAR(Alpha(card), 1.0f, 1e-3f);
    // The total is now 7.3 seconds, halfway between the start of the exit at 7.2 and its end at
    // 7.4, so both offset and alpha are part of the way.
    Seconds(0.1);
    EXPECT_GT(Offset(card), 100.0f);
    EXPECT_LT(Alpha(card), 0.9f);
    Seconds(0.15);
    EXPECT_FALSE(card->gameObject()->activeSelf()) << "hidden again, kept for the next change";
    EXPECT_EQ(CardOf(Q("Hunt")), card);
}

TEST_F(QuestCardTest, OnePassTakesAtMostThreeCardsAndTheWaitingPassesTakeTheRest) {
    std::vector<Quest*> quests;
    for (const char* name : {"A", "B", "C", "D"}) {
        Flag<IntGameFlag>(std::string(name) + "Count");
        quests.push_back(MakeQuest(name, "Default", Json::array({StepWith({Goal(std::string(name) + "Count", 3)})})));
    }
    MakeTracker();
    Bind();
    for (Quest* quest : quests) manager->AddQuest(quest);
    // Each quest goes to 1 of 3: a change worth showing, without completing the quest.
    for (const char* name : {"A", "B", "C", "D"}) Int(std::string(name) + "Count")->Modify(1);
    EXPECT_EQ(tracker->QueuedCards(), 4u);
    EXPECT_EQ(ShownCards(), 0);

    // Showing the screen runs a pass at once, which takes three of the four cards; the fourth
    // comes out in the next frame.
    screen->Show();
    EXPECT_EQ(ShownCards(), 3);
    EXPECT_EQ(tracker->QueuedCards(), 1u);
    Step(1, kDt);
    EXPECT_EQ(ShownCards(), 4);
    EXPECT_EQ(tracker->QueuedCards(), 0u);

    manager->ClearQuests();
    Step(1, kDt);
    EXPECT_TRUE(tracker->Cards().empty());
    EXPECT_TRUE(tracker->TrackedQuests().empty());
}

TEST_F(QuestCardTest, ADailyShowsItsCardOnlyWhenItCompletesAndTheCardGoesAfterwards) {
    Flag<BoolGameFlag>("First");
    Flag<BoolGameFlag>("Second");
    MakeQuest("Chores", "Daily", Json::array({StepWith({Goal("First")}), StepWith({Goal("Second")})}));
    MakeTracker();
    Bind();
    screen->Show();
    QuestCard* card = CardOf(Q("Chores"));
    ASSERT_NE(card, nullptr);

    // The first of two steps is done, so the quest moves on without completing. Its card already
    // exists but stays inactive.
    Bool("First")->Set(true);
    Seconds(2.0);
    EXPECT_FALSE(card->gameObject()->activeSelf()) << "a step of a daily shows nothing";
    EXPECT_EQ(card->PreviousRows().size(), 1u) << "the finished step's row stays, ticked";
    EXPECT_EQ(card->Rows().size(), 1u);

    Bool("Second")->Set(true);
    EXPECT_TRUE(card->gameObject()->activeSelf());
    Seconds(1.4);
    EXPECT_NEAR(Alpha(card), 1.0f, 1e-3f);
    // 1.4 + 6.2 = 7.6 seconds after completion, beyond the 7.4 at which a card has left.
    Seconds(6.2);
    EXPECT_EQ(CardOf(Q("Chores")), nullptr) << "a finished quest's card is destroyed";
}

}  // namespace
}  // namespace questtest
