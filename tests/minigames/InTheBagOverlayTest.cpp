#include "InTheBagFixture.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "world/character/Movement.h"

#include <set>

namespace minigametest {
namespace {

using game::InTheBagClubController;

TEST_F(InTheBagTest, ThreeClubsCarriedLieLooseOnThreeDifferentSpots) {
    OpenAndPlay();
    ASSERT_EQ(Clubs().Current(), 3);
    ASSERT_TRUE(OpenBag(0));
    EXPECT_EQ(Overlay().CurrentBag(), &Bag(0));
    EXPECT_EQ(Overlay().NumberOfClubsSpawned(), 3);
    EXPECT_TRUE(ThePlayer().GetMovement()->IsPaused()) << "the player stands still at the bag";
    std::set<const engine::RectTransform*> spots;
    for (int i = 0; i < 3; ++i) {
        game::GolfClub* club = Club(i);
        ASSERT_NE(club, nullptr) << i;
        EXPECT_TRUE(club->gameObject()->activeSelf());
        EXPECT_FALSE(club->InTheBag());
        EXPECT_EQ(club->transform()->parent(), Overlay().Rect()->transform()) << "loose on the overlay";
        for (const auto& spot : Overlay().Spawns()) {
            if (glm::distance(Where(*club), Where(*spot.Get())) < 0.01f) spots.insert(spot.Get());
        }
        EXPECT_NEAR(club->transform()->localScale().x, InTheBagClubController::kLooseScale, 1e-5f);
        EXPECT_NE(club->HeadIndex(), static_cast<int>(club->Heads().size()) - 1) << "the last head is never drawn";
    }
    EXPECT_EQ(spots.size(), 3u);
    EXPECT_EQ(Club(3), nullptr) << "the pool makes only what an opening needs";
}

TEST_F(InTheBagTest, AllThreeInClosesAtOnceScoresThreeMinorsTheThirdDoubledAndEmptiesTheSupply) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(DragIntoBag(i)) << i;
    EXPECT_FALSE(Overlay().IsOpen()) << "the last club in closes the overlay";
    EXPECT_EQ(Manager().TotalScore(), 100 + 100 + 200) << "the third of the streak is doubled";
    EXPECT_EQ(Manager().Streak(), 3);
    EXPECT_EQ(Clubs().Current(), 0);
    EXPECT_EQ(IntFlag("InTheBagClubsBagged")->Value(), 3);
    EXPECT_EQ(Bag(0).ClubsInBag(), 3);
    EXPECT_FALSE(ThePlayer().GetMovement()->IsPaused());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Manager().PlayerClubs()[i]->activeSelf(), false) << i;
    StepSeconds(0.3);
    EXPECT_TRUE(Visible("MinigameGameplay"));
    EXPECT_FALSE(Visible("InTheBagClubs"));
}

}  // namespace
}  // namespace minigametest
