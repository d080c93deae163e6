/*
 * Drives the club overlay of the in-the-bag scene, mostly through the player's own inputs, and
 * checks what an opening leaves behind in the supply, the score, the bag and the screens. A
 * typical test plays through the intro, opens a shopper's bag, drags clubs by their path in the
 * overlay, and steps time until the overlay closes by itself or by its last club. The order of
 * steps matters: a bag is opened once the gameplay runs, and a club can land while the overlay is
 * open.
 */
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
    // A spot counts when a club lies within 0.01 of it, and the set holds a spot once, so two
    // clubs on one spot would leave a size below 3.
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
    // DragIntoBag tells that the drag could start and ran to its end, not that the club landed;
    // the score, the flag and the bag's count below prove the landing.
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

TEST_F(InTheBagTest, AtTheTimeOneOfThreeInKeepsTwoAndTheNextOpeningShowsItWhereItLay) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    // Club 1 goes in, not club 0, so that finding it at index 0 after reopening shows it was laid
    // out again from what the bag kept, rather than left in its old place in the pool.
    ASSERT_TRUE(DragIntoBag(1));
    game::GolfClub& dropped = *Club(1);
    ASSERT_TRUE(dropped.InTheBag());
    const glm::vec3 lay = dropped.transform()->localPosition();
    const int head = dropped.HeadIndex();
    const float flip = dropped.HeadDirection();
    // The drag has already used part of the time, so a full duration more is sure to pass the end.
    StepSeconds(InTheBagClubController::kDefaultTimerDuration);
    EXPECT_FALSE(Overlay().IsOpen()) << "the time is up";
    EXPECT_EQ(Clubs().Current(), 2);
    ASSERT_EQ(Bag(0).PlacedClubs().size(), 1u);
    EXPECT_EQ(Bag(0).ClubsInBag(), 1);
    // The shopper's bag shows its clubs by count from the first entry: one club placed lights
    // entry 0, although it was club 1 of the overlay.
    EXPECT_TRUE(Bag(0).GolfClubs()[0]->activeSelf());
    EXPECT_FALSE(Bag(0).GolfClubs()[1]->activeSelf());

    StepSeconds(1.2);  // the bag's cooldown
    ASSERT_TRUE(OpenBag(0));
    game::GolfClub& shown = *Club(0);
    EXPECT_TRUE(shown.InTheBag());
    EXPECT_EQ(shown.transform()->parent(), Overlay().GolfBagUI()->transform());
    EXPECT_NEAR(glm::distance(shown.transform()->localPosition(), lay), 0.0f, 1e-3f);
    EXPECT_EQ(shown.HeadIndex(), head);
    EXPECT_EQ(shown.HeadDirection(), flip);
    // Counts the loose clubs: the supply is down to 2, and they follow the bag's own club at
    // indexes 1 and 2.
    EXPECT_EQ(Overlay().NumberOfClubsSpawned(), 2);
    EXPECT_TRUE(Club(1)->gameObject()->activeSelf());
    EXPECT_TRUE(Club(2)->gameObject()->activeSelf());
    EXPECT_FALSE(Club(1)->InTheBag());
}

TEST_F(InTheBagTest, AClubLetGoWithItsGripOutsideTheOpeningStaysLoose) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    ASSERT_TRUE(DragTo(ClubPath(0), std::string(kOverlay) + "/Title", 0.3f));
    EXPECT_FALSE(Club(0)->InTheBag());
    EXPECT_FALSE(Club(0)->ButtIn());
    EXPECT_EQ(Club(0)->transform()->parent(), Overlay().Rect()->transform());
    EXPECT_EQ(Club(0)->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(Manager().TotalScore(), 0);
    EXPECT_EQ(Clubs().Current(), 3);
    EXPECT_TRUE(Overlay().IsOpen());
}

TEST_F(InTheBagTest, AGripInTheOpeningKeepsWithinItsWidthAndTheClubKeepsTwentyInsideTheCanvas) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    engine::UiInput& input = *engine::UiInput::Instance();
    engine::Transform* hand = Overlay().Hand()->transform();
    // The opening's width limits the hand's height on the canvas. The grip may stray from the
    // middle by half that width less the margin of 15: an opening 200 wide would give 100 - 15 =
    // 85 either way.
    const float half = Overlay().GolfBagUI()->InnerBag()->rect().width * 0.5f - game::GolfClub::kOpeningMargin;
    const engine::Rect canvas = game::DragOverlay::CanvasRect(Overlay().Rect()->canvas());
    auto moveTo = [&](glm::vec2 screen) {
        input.PointerMove(screen, 0);
        Step();
    };
    input.PointerDown(ScreenOf(Club(0)->RectTransform()), 0);
    const glm::vec2 opening = ScreenOf(Overlay().GolfBagUI()->InnerBag());
    // The club's centre is read again on every pass, so each move covers the share t of the gap
    // still left. Small steps bring the grip into the opening as a real drag would, instead of
    // jumping there.
    for (float t = 0.1f; t <= 1.0f; t += 0.1f) moveTo(glm::mix(ScreenOf(Club(0)->RectTransform()), opening, t));
    ASSERT_TRUE(Club(0)->ButtIn());
    moveTo(opening + glm::vec2(40, 600));
    EXPECT_NEAR(CanvasPointOf(hand).y, half, 1e-3f) << "up to the opening's side less 15";
    moveTo(opening + glm::vec2(40, -600));
    EXPECT_NEAR(CanvasPointOf(hand).y, -half, 1e-3f);
    EXPECT_TRUE(Club(0)->ButtIn()) << "the grip never left the bag";
    moveTo({100000.0f, opening.y});
    moveTo({100000.0f, opening.y});
    // The canvas edge less 20 stops the hand: a canvas starting at -960 with a width of 1920 would
    // give 940 on the right and -940 on the left.
    EXPECT_NEAR(CanvasPointOf(hand).x, canvas.x + canvas.width - game::GolfClub::kCanvasMargin, 1e-3f);
    EXPECT_FALSE(Club(0)->ButtIn()) << "pulled out past the bag's end";
    moveTo({-100000.0f, opening.y + 700});
    EXPECT_NEAR(CanvasPointOf(hand).x, canvas.x + game::GolfClub::kCanvasMargin, 1e-3f);
    EXPECT_GT(CanvasPointOf(hand).y, half) << "out of the opening, the height is free";
    input.PointerUp({-100000.0f, opening.y + 700}, 0);
    Step();
    EXPECT_FALSE(Club(0)->InTheBag());
}

TEST_F(InTheBagTest, WithoutAClubTheActionButtonOnlyPingsTheSupply) {
    OpenAndPlay();
    // The bag is still offered and the button still answers with a supply of 0; the refusal comes
    // from the action itself, which is why TapAction has to succeed here.
    Clubs().SetCurrent(0);
    int pings = 0;
    auto sub = Clubs().NotEnough.Subscribe([&] { ++pings; });
    StandBehind(0);
    ASSERT_TRUE(TapAction());
    Step(2);
    EXPECT_EQ(pings, 1);
    EXPECT_FALSE(Overlay().IsOpen());
    EXPECT_FALSE(Visible("InTheBagClubs"));
    EXPECT_FALSE(ThePlayer().GetMovement()->IsPaused());
}

TEST_F(InTheBagTest, ShoppersStandStillWhileItIsOpenAndThePrankelsLaughWithinASecondAndAHalfOfTheClose) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    const glm::vec3 first = Where(Shopper(0)), second = Where(Shopper(1));
    const std::string state = Shopper(1).CurrentState();
    StepSeconds(2.0);
    EXPECT_TRUE(Shopper(0).Paused());
    EXPECT_LT(glm::distance(Where(Shopper(0)), first), 0.01f);
    EXPECT_LT(glm::distance(Where(Shopper(1)), second), 0.01f);
    EXPECT_EQ(Shopper(1).CurrentState(), state);
    // Stops just past the close, 0.05 seconds over the duration, so the delay of the laughs is
    // watched from its start.
    StepSeconds(InTheBagClubController::kDefaultTimerDuration - 2.0 + 0.05);
    ASSERT_FALSE(Overlay().IsOpen());
    EXPECT_FALSE(Shopper(0).Paused());
    EXPECT_FALSE(Shopper(1).Paused());
    auto* tobbin = static_cast<game::InTheBagPrankel*>(Manager().Tobbin());
    auto* dorrit = static_cast<game::InTheBagPrankel*>(Manager().Dorrit());
    bool tobbinLaughed = false, dorritLaughed = false;
    // The two Prankels may start to laugh at different moments, so every frame is looked at and |=
    // keeps a laugh once seen. The extra 0.1 covers a laugh that starts at the very limit.
    for (double t = 0; t < game::InTheBagPrankel::kMaxLaughDelay + 0.1; t += kFrame) {
        Step();
        tobbinLaughed |= tobbin->Laughing();
        dorritLaughed |= dorrit->Laughing();
    }
    EXPECT_TRUE(tobbinLaughed);
    EXPECT_TRUE(dorritLaughed);
    StepSeconds(game::InTheBagPrankel::kLaughHold + 0.2);
    EXPECT_FALSE(tobbin->Laughing()) << "and watches the player again";
    EXPECT_FALSE(dorrit->Laughing());
}

// --- what the run's end, a second bag, a pause and a late drop do to an open overlay ---

TEST_F(InTheBagTest, ARunEndingWithTheOverlayOpenClosesItQuietlyKeepingTheBagsClubsAndScoringNoMore) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    ASSERT_TRUE(DragIntoBag(0));
    ASSERT_EQ(Manager().TotalScore(), 100);
    Manager().Gameover = true;
    Step(2);
    EXPECT_FALSE(Overlay().IsOpen());
    EXPECT_EQ(Bag(0).ClubsInBag(), 1) << "what was in stays in";
    EXPECT_FALSE(ThePlayer().GetMovement()->IsPaused());
    EXPECT_FALSE(Shopper(0).Paused());
    EXPECT_FALSE(Shopper(1).Paused());
    // Runs past the moment the overlay's own time would have been up, so a timer still going would
    // show here as a changed score or screen.
    StepSeconds(InTheBagClubController::kDefaultTimerDuration + 4.0);
    EXPECT_TRUE(Visible("MinigameComplete"));
    EXPECT_FALSE(Visible("MinigameGameplay")) << "the results keep the screen";
    EXPECT_FALSE(Visible("InTheBagClubs"));
    EXPECT_EQ(Manager().TotalScore(), 100);
    EXPECT_EQ(IntFlag("InTheBagHighScore")->Value(), 100);
    EXPECT_EQ(IntFlag("InTheBagClubsBagged")->Value(), 1);
}

TEST_F(InTheBagTest, AnotherBagsActionWhileTheOverlayIsOpenChangesNothing) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    ASSERT_TRUE(DragIntoBag(0));
    Bag(1).Action();
    Step(2);
    EXPECT_EQ(Overlay().CurrentBag(), &Bag(0));
    EXPECT_TRUE(Club(0)->InTheBag()) << "the open bag's club is still there";
    EXPECT_EQ(Overlay().ClubsPlaced(), 1);
    StepSeconds(InTheBagClubController::kDefaultTimerDuration);
    EXPECT_EQ(Bag(0).ClubsInBag(), 1);
    EXPECT_EQ(Bag(1).ClubsInBag(), 0);
    EXPECT_FALSE(ThePlayer().GetMovement()->IsPaused()) << "the refused action held nobody";
}

TEST_F(InTheBagTest, APauseHoldsTheCountAndTheResumeBringsTheOverlayBack) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    StepSeconds(1.0);
    ASSERT_TRUE(driver.Press("MinigameHud/Gameplay/PauseButton")) << "the modal overlay leaves the pause button in reach";
    StepSeconds(0.5);
    const float left = Overlay().TimeLeft();
    StepSeconds(8.0);
    EXPECT_TRUE(Overlay().IsOpen());
    EXPECT_FLOAT_EQ(Overlay().TimeLeft(), left);
    EXPECT_TRUE(Visible("MinigamePause"));
    EXPECT_FALSE(Visible("MinigameGameplay")) << "nothing switched the gameplay HUD over the pause screen";
    ASSERT_TRUE(driver.PressText("Resume"));
    StepSeconds(0.6);
    EXPECT_TRUE(Visible("InTheBagClubs")) << "back over the gameplay HUD";
    EXPECT_TRUE(Visible("MinigameGameplay"));
    EXPECT_TRUE(DragIntoBag(0)) << "and usable again";
    // From the Resume on, 0.6 seconds of waiting and 0.4 of dragging are spent, and 0.1 is held
    // back to stay short of the end. With 6 seconds left this steps 4.9, about 5.9 in all, and the
    // 0.3 after it crosses 6.
    StepSeconds(left - 0.6 - 0.4 - 0.1);
    EXPECT_TRUE(Overlay().IsOpen());
    StepSeconds(0.3);
    EXPECT_FALSE(Overlay().IsOpen());
}

TEST_F(InTheBagTest, ADragLetGoAfterTheCloseLandsNowhere) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    engine::UiDriver::Task task;
    // The drag lasts a second longer than the overlay's time, so the close comes while the club is
    // still held and the release finds no open overlay.
    ASSERT_TRUE(driver.StartDragTo(ClubPath(0), kBagFront, InTheBagClubController::kDefaultTimerDuration + 1.0f, task));
    while (!task()) Step();
    Step();
    EXPECT_FALSE(Overlay().IsOpen());
    EXPECT_EQ(Manager().TotalScore(), 0);
    EXPECT_EQ(Clubs().Current(), 3);
    EXPECT_EQ(IntFlag("InTheBagClubsBagged")->Value(), 0);
    EXPECT_EQ(Bag(0).ClubsInBag(), 0);
}

}  // namespace
}  // namespace minigametest
