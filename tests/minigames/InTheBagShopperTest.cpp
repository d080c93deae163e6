/*
 * Follows the shoppers through their states: walking a path, looking at the player, outrage,
 * leaving and returning. The tests set a shopper's awareness meter by hand and step frames until
 * the expected state shows, within a time limit. Score, paths and the bag's clubs belong to the
 * one running scene, so a test notes a value before an event and compares it afterwards.
 */
#include "InTheBagFixture.h"

#include "world/interaction/InteractionManager.h"

#include <algorithm>

namespace minigametest {
namespace {

class InTheBagShopperTest : public InTheBagTest {
protected:
    // Compares addresses as IInteraction pointers on both sides, since the manager lists its
    // offers by that base.
    bool Offered(game::GolfBag& bag) {
        std::vector<game::IInteraction*> offers = game::InteractionManager::Instance->Interactions();
        return std::find(offers.begin(), offers.end(), static_cast<game::IInteraction*>(&bag)) != offers.end();
    }
    game::AwarenessController& Meter(int shopper) { return *Shopper(shopper).Awareness(); }
    /// Steps until the shopper is in the state, or the time is up.
    bool StepUntilState(int shopper, const std::string& state, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (Shopper(shopper).CurrentState() == state) return true;
            Step();
        }
        return Shopper(shopper).CurrentState() == state;
    }
    /// Makes a shopper alert and then fully aware of a player standing behind it, as a meter
    /// filling up would, and lets it pay up.
    void Outrage(int shopper) {
        // Goes in two stages, waiting for the look before the outrage. Alert adds to the meter: 50
        // on its own makes a shopper look, while 50 on top of 60 brings it to the outrage.
        StandBehind(shopper);
        Meter(shopper).Alert(60.0f);
        ASSERT_TRUE(StepUntilState(shopper, "LookAtPlayerState", 0.2));
        Meter(shopper).Alert(50.0f);
        ASSERT_TRUE(StepUntilState(shopper, "OutrageState", 0.2));
    }
    /// The player well out of every shopper's sight and hearing.
    void SendPlayerAway() {
        Place(ThePlayer(), {0, 0, -13});
        Step(2);
    }
};

TEST_F(InTheBagShopperTest, AlertWithdrawsTheBagAndAShopperCalmedAgainWalksOnWithItsBagOfferedOnlyOnANewApproach) {
    OpenAndPlay();
    StandBehind(0);
    ASSERT_TRUE(Offered(Bag(0)));
    Meter(0).Alert(50.0f);
    ASSERT_TRUE(StepUntilState(0, "LookAtPlayerState", 0.2));
    EXPECT_FALSE(Offered(Bag(0))) << "a shopper on the alert keeps its bag to itself";
    Meter(0).SetCurrentAwareness(0.0f);
    EXPECT_TRUE(StepUntilState(0, "PathingState", 0.2)) << "back to the point it was walking to";
    // Gives the bag some frames in which it could be offered again, which must not happen before
    // the player has left its reach.
    Step(4);
    EXPECT_FALSE(Offered(Bag(0))) << "still standing in reach";
    SendPlayerAway();
    StandBehind(0);
    EXPECT_TRUE(Offered(Bag(0)));
}

TEST_F(InTheBagShopperTest, AnAwareShopperCostsAMinorOnceStormsOutEastAfterItsOutrageAndReturnsAsANewShopperWithAnEmptyBag) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    ASSERT_TRUE(DragIntoBag(0));
    StepSeconds(game::InTheBagClubController::kDefaultTimerDuration);
    ASSERT_EQ(Bag(0).ClubsInBag(), 1);
    // Puts the score well above 150, so the whole charge shows in the total. The value to compare
    // with is read after this, so a bonus on the points does not matter.
    Manager().AddScore(1000);
    const int before = Manager().TotalScore();
    Outrage(0);
    EXPECT_EQ(Manager().TotalScore(), before - 150) << "the table's minus minor";
    EXPECT_EQ(Manager().Streak(), 0);
    EXPECT_TRUE(Shopper(0).Exiting());
    SendPlayerAway();
    // Brackets the outrage: still on 0.1 seconds before its length is over, gone within 0.2
    // seconds after that.
    StepSeconds(game::InTheBagShopper::kOutrageSeconds - 0.1);
    EXPECT_EQ(Shopper(0).CurrentState(), "OutrageState");
    ASSERT_TRUE(StepUntilState(0, "MoveToExitState", 0.2));
    float eastmost = Where(Shopper(0)).x;
    // Exiting turns false once the shopper is back inside, so the greatest x is gathered on the
    // way. The 20 seconds keep a stuck shopper from looping without end.
    for (double t = 0; t < 20 && Shopper(0).Exiting(); t += kFrame) {
        Step();
        eastmost = std::max(eastmost, Where(Shopper(0)).x);
    }
    ASSERT_FALSE(Shopper(0).Exiting()) << "back in the shop";
    EXPECT_GT(eastmost, 13.2f) << "out by the door with the greatest x";
    EXPECT_EQ(Shopper(0).CurrentState(), "MoveToStartState");
    EXPECT_EQ(Bag(0).ClubsInBag(), 0);
    EXPECT_TRUE(Bag(0).PlacedClubs().empty());
    EXPECT_FALSE(Bag(0).GolfClubs()[0]->activeSelf());
    EXPECT_EQ(Meter(0).CurrentAwareness(), 0.0f);
    const game::CharacterDefinition* outfit = Shopper(0).Character()->Outfit();
    const auto& outfits = Shopper(0).Outfits();
    EXPECT_TRUE(std::any_of(outfits.begin(), outfits.end(), [&](const auto& o) { return o.Get() == outfit; }));
    EXPECT_EQ(Manager().TotalScore(), before - 150) << "paid once";
}

TEST_F(InTheBagShopperTest, OnItsWayOutAMeterFallingBackToAlertOrACompletedPathNeitherTurnsTheShopperNorChargesAgain) {
    OpenAndPlay();
    Outrage(0);
    SendPlayerAway();
    const int paid = Manager().TotalScore();
    ASSERT_TRUE(StepUntilState(0, "MoveToExitState", 2.0));
    Meter(0).SetCurrentAwareness(60.0f);
    Step(3);
    EXPECT_EQ(Meter(0).State(), game::AwarenessState::ALERT);
    EXPECT_EQ(Shopper(0).CurrentState(), "MoveToExitState") << "no looking round on the way out";
    Shopper(0).HandlePathComplete();
    Meter(0).SetCurrentAwareness(0.0f);
    Step(3);
    EXPECT_EQ(Shopper(0).CurrentState(), "MoveToExitState") << "no shopping either";
    // A full meter costs points while the shopper is in the shop; on its way out the total has to
    // stay as paid.
    Meter(0).SetCurrentAwareness(100.0f);
    Step(3);
    EXPECT_EQ(Manager().TotalScore(), paid);
    for (double t = 0; t < 20 && Shopper(0).Exiting(); t += kFrame) Step();
    EXPECT_FALSE(Shopper(0).Exiting()) << "it still gets out, and back";
}

TEST_F(InTheBagShopperTest, AtTheLastPointOfItsPathAShopperIsHandedAnotherAndGoesOnWithThatPathsNextPoint) {
    OpenAndPlay();
    SendPlayerAway();
    ASSERT_TRUE(StepUntilState(0, "PathingState", 20.0));
    game::PathingController* held = Shopper(0).Path();
    // Sets the path to its last point and puts the shopper on it, so it arrives at once instead of
    // walking the whole round.
    held->CurrentIndex = held->Count() - 1;
    Place(*Shopper(0).Character(), held->CurrentPathpoint()->transform()->position());
    ASSERT_TRUE(StepUntilState(0, "LookAtPointState", 0.2));
    ASSERT_TRUE(StepUntilState(0, "PathingState", 4.0)) << "done looking";
    game::PathingController* next = Shopper(0).Path();
    EXPECT_NE(next, held);
    EXPECT_EQ(next->CurrentIndex, 1) << "the new path's next point, not its start";
    EXPECT_EQ(held->CurrentIndex, 0);
    const auto& free = Manager().AvailablePaths();
    EXPECT_EQ(free.size(), Manager().Paths().size() - Manager().Shoppers().size());
    EXPECT_TRUE(std::any_of(free.begin(), free.end(), [&](const auto& p) { return p.Get() == held; })) << "put back";
    EXPECT_FALSE(std::any_of(free.begin(), free.end(), [&](const auto& p) { return p.Get() == next; }));
}

TEST_F(InTheBagShopperTest, EveryShopperStartsOnAPathOfItsOwnAndOneMoreIsLeftFree) {
    OpenAndPlay();
    // Checked first, because one missing path would also count as different from the other.
    ASSERT_NE(Shopper(0).Path(), nullptr);
    ASSERT_NE(Shopper(1).Path(), nullptr);
    EXPECT_NE(Shopper(0).Path(), Shopper(1).Path());
    // Paths in use are off the free list, so two left beside two shoppers means the scene has
    // four.
    EXPECT_EQ(Manager().AvailablePaths().size(), 2u);
}

}  // namespace
}  // namespace minigametest
