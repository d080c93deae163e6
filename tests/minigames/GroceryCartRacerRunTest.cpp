/*
 * Plays the grocery cart racer scene in stepped time and compares the track, the cart, the score
 * and the achievement flags with worked values. A test opens a run, moves the cart with Place or
 * calls the manager directly, steps long enough for the effect to happen, then reads the result.
 * The layout helpers turn sections and dressing into lists of z positions, so a whole track is
 * compared at once. Sections lie 30 apart, and index 5 of a new track is the Prankel one at 180,
 * which several tests rely on. Two table-driven suites at the end cover the achievements and the
 * content check.
 */
#include "engine/Log.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameContentCheck.h"
#include "minigames/grocery_cart_racer/GroceryCartPrankel.h"
#include "minigames/grocery_cart_racer/GroceryCartRacerManager.h"
#include "minigames/grocery_cart_racer/GroceryCartShopper.h"
#include "RunnerSceneFixture.h"
#include "support/SetFields.h"
#include "world/pickups/Pickup.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace minigametest {
namespace {

using game::GroceryCartPlayer;
using game::RunnerSection;

/// The shipped grocery cart racer.
class GroceryCartRacerTest : public RunnerSceneTest<game::GroceryCartRacerManager> {
protected:
    GroceryCartRacerTest() : RunnerSceneTest("GroceryCartRacer", 11) {}

    GroceryCartPlayer& Cart() { return *Manager().CartPlayer(); }
    // Skips empty entries, so the result tells where the Prankel sections lie but not whether the
    // track has holes.
    std::vector<float> PrankelZ() {
        std::vector<float> z;
        for (const auto& ref : Manager().Track().Sections())
            if (ref && ref->PrankelSection()) z.push_back(ref->transform()->position().z);
        return z;
    }
    std::vector<float> DressingZ() {
        std::vector<float> z;
        // An empty piece is kept as -1, so a hole shows up at its own place in the compared list.
        for (const auto& ref : Manager().Dressing().Pieces()) z.push_back(ref ? ref->position().z : -1.0f);
        return z;
    }
    // The quaternion is the identity (w comes first), so a placed cart also loses any turn it had
    // and faces straight along z.
    void Place(const glm::vec3& at) { Cart().Teleport(at, glm::quat(1, 0, 0, 0)); }
    /// Into the section and back out to the entrance hall, in no section.
    void Leave(RunnerSection* section) {
        Place({0, 0, section->transform()->position().z});
        // Frames must run between the two placements, or the cart would be back at the origin
        // without ever having been inside the section.
        StepSeconds(0.1);
        Place({0, 0, 0});
        StepSeconds(0.1);
    }
};

// Expected z positions at the track's spacing: Track(30, 10) gives 30, 60 and so on up to 300.
std::vector<float> Track(float first, int count) {
    std::vector<float> z;
    for (int i = 0; i < count; ++i) z.push_back(first + 30.0f * i);
    return z;
}

TEST_F(GroceryCartRacerTest, TheFirstTrackRunsFrom30To300WithTheUndressedPrankelSectionAt180) {
    // Starts before the content check and the load, so an error from either fails the loop at the
    // end. Warnings pass, as only levels from err upwards are refused.
    engine::LogCapture log;
    EXPECT_TRUE(game::MinigameContentCheck::RunScene<game::GroceryCartRacerManager>(Engine().content(), "GroceryCartRacer", "grocery cart racer").empty());
    Open();
    EXPECT_EQ(TrackZ(), Track(30, 10));
    EXPECT_EQ(PrankelZ(), (std::vector<float>{180}));
    std::vector<float> dressed = Track(30, 10);
    // Index 5 is 30 + 5 * 30 = 180, the section that gets no dressing.
    dressed.erase(dressed.begin() + 5);
    EXPECT_EQ(DressingZ(), dressed) << "every section but the Prankel's, oldest first";
    StepSeconds(0.5);
    ASSERT_TRUE(driver.PressText("Play!"));
    // The intro has to be over within these 4.7 seconds for the gameplay check to hold.
    StepSeconds(4.7);
    ASSERT_TRUE(Manager().InGameplay());
    EXPECT_TRUE(Cart().Go);
    const float z = Cart().transform()->position().z;
    StepSeconds(1.0);
    EXPECT_GT(Cart().transform()->position().z, z + 3.0f) << "it rolls on by itself";
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

TEST_F(GroceryCartRacerTest, ALeftSectionScoresMinorKeepsTheStreakAndIsReplacedInKindWithTheOldestDressing) {
    OpenAndPlay();
    // Starting from 1 tells a kept streak apart from one reset to 0 or raised to 2.
    Manager().SetStreak(1);
    Leave(Section(0));
    EXPECT_EQ(Manager().TotalScore(), 50);
    EXPECT_EQ(Manager().Streak(), 1);
    // The first section has not been replaced yet, so index 5 still means the one at 180.
    Leave(Section(5));
    StepSeconds(5.2);
    // The sections at 30 and 180 are gone, and 330 and 360 follow in the order the old ones were
    // left. That puts the normal replacement at index 8 and the Prankel one at index 9.
    EXPECT_EQ(TrackZ(), (std::vector<float>{60, 90, 120, 150, 210, 240, 270, 300, 330, 360})) << "each new one goes at the front";
    ASSERT_EQ(Manager().Track().Sections().size(), 10u);
    EXPECT_FALSE(Manager().Track().Sections()[8]->PrankelSection()) << "a normal one for the normal one";
    EXPECT_TRUE(Manager().Track().Sections()[9]->PrankelSection()) << "a Prankel one for the Prankel one";
    std::vector<float> dressed = {60, 90, 120, 150, 210, 240, 270, 300, 330};
    EXPECT_EQ(DressingZ(), dressed) << "the piece from 30 moved on to 330; none went with the Prankel section";
}

TEST_F(GroceryCartRacerTest, PastTheLaneBandTheCartHeadsStraightInsideItTurns) {
    OpenAndPlay();
    Place({-4.5f, 0, 20});
    Cart().ProcessStart();
    for (int i = 0; i < 30; ++i) {
        Cart().ProcessMove({-1, 0, 0});
        Step();
    }
    EXPECT_NEAR(Cart().transform()->forward().x, 0.0f, 0.01f) << "-4.5 - 1 is past the band";
    // Placing the cart resets its heading, so the turn measured below comes from this second pull
    // alone. From x 0 the same pull aims at -1, inside the band.
    Place({0, 0, 20});
    for (int i = 0; i < 30; ++i) {
        Cart().ProcessMove({-1, 0, 0});
        Step();
    }
    EXPECT_LT(Cart().transform()->forward().x, -0.3f);
    Cart().ProcessEnd();
}

TEST_F(GroceryCartRacerTest, ACrashPopsUpAtTheLastCartsAnchorDropsEveryCartAndCostsOnEveryCall) {
    OpenAndPlay();
    std::vector<engine::Transform*> shown;
    // Keeps negative scores only, so the popups for attaching carts do not mix with those of the
    // crashes.
    auto sub = game::MinigameManager::OnShowScore.Subscribe(
        [&](game::ScoreType, int points, engine::Transform* at, game::StreakType, float) { if (points < 0) shown.push_back(at); });
    Cart().AttachCart();
    Cart().AttachCart();
    Cart().AttachCart();
    ASSERT_EQ(Cart().AttachedCarts().size(), 3u);
    EXPECT_EQ(Cart().AttachedCarts()[1]->transform()->parent(), Cart().AttachedCarts()[0]->Anchor()) << "each hangs on the one before";
    EXPECT_EQ(Manager().TotalScore(), 150 * 2 + 300) << "the third scores doubled";
    // Read before the crash empties the list. Afterwards the pointer is only compared by address,
    // since the cart it belongs to is gone.
    engine::Transform* third = Cart().AttachedCarts()[2]->Anchor();
    int crashes = 0;
    auto crash = Cart().Crash.Subscribe([&] { ++crashes; });
    Cart().Stun(1.0f);
    EXPECT_TRUE(Cart().AttachedCarts().empty());
    // With no cart left to drop, this popup falls back to the player's own anchor. Each call takes
    // 100, so 600 ends at 400.
    Cart().Stun(1.0f);
    StepSeconds(0.3);
    EXPECT_EQ(shown, (std::vector<engine::Transform*>{third, Cart().CartAnchor()}));
    EXPECT_EQ(crashes, 2);
    EXPECT_EQ(Manager().TotalScore(), 600 - 200) << "both calls cost, the second during the first's stun";
    EXPECT_EQ(engine::FindObjectsOfType<game::GroceryCartGolden>().size(), 0u) << "the dropped carts are gone";
}

TEST_F(GroceryCartRacerTest, AGoldenCartTakenHooksOnCountsAndScores) {
    OpenAndPlay();
    game::Pickup* golden = Section(0)->gameObject()->GetComponentInChildren<game::Pickup>();
    ASSERT_NE(golden, nullptr);
    // Starts half a unit short in z and lets the cart roll on, so the pickup is taken by contact
    // and not by a direct call.
    Place(golden->transform()->position() - glm::vec3(0, 0, 0.5f));
    StepSeconds(0.2);
    EXPECT_EQ(Cart().AttachedCarts().size(), 1u);
    EXPECT_EQ(IntFlag("GroceryCartRacerCartsGrabbed")->Value(), 1);
    // A taken pickup is switched off rather than destroyed, which is why the pointer can still be
    // read here.
    EXPECT_FALSE(golden->gameObject()->activeSelf());
    EXPECT_EQ(Manager().Streak(), 1);
}

TEST_F(GroceryCartRacerTest, AReplayJustAfterLeavingASectionStartsOnTenFreshSectionsAndNineDressings) {
    OpenAndPlay();
    Leave(Section(0));
    StepSeconds(1.0);
    Manager().ReplayGame();
    // Longer than the 5.2 seconds the recycling test allows for a replacement, so one left over
    // from the old run would have shifted the new track by now.
    StepSeconds(6.0);
    EXPECT_EQ(TrackZ(), Track(30, 10));
    EXPECT_EQ(DressingZ().size(), 9u);
    EXPECT_EQ(Manager().Track().PendingRecycles(), 0);
    // Searches the scene instead of the track's list, so a section dropped from the list but still
    // alive would be counted too.
    EXPECT_EQ(engine::FindObjectsOfType<RunnerSection>().size(), 10u) << "nothing of the old track is left";
}

TEST_F(GroceryCartRacerTest, TheMilkPrankelPopsUpAndSpillsOnOneSide) {
    OpenAndPlay();
    game::GroceryCartPrankel* prankel = Section(5)->gameObject()->GetComponentInChildren<game::GroceryCartPrankel>();
    ASSERT_NE(prankel, nullptr);
    // Ten units before the section's position at 180, near enough to set the Prankel off.
    Place({0, 0, 170});
    StepSeconds(0.6);
    ASSERT_NE(prankel->ShownSpill(), nullptr);
    int shown = 0;
    // activeSelf adds 1 or 0, so this counts the obstacles that are switched on.
    for (auto* obstacle : Section(5)->gameObject()->GetComponentsInChildren<game::Obstacle>()) shown += obstacle->gameObject()->activeSelf();
    EXPECT_EQ(shown, 1);
}

TEST_F(GroceryCartRacerTest, AShopperRunIntoStopsItsHitsAndStepsAside) {
    OpenAndPlay();
    game::GroceryCartShopper* shopper = nullptr;
    // No fixed section is assumed to hold a shopper; the first one found is used.
    for (int i = 0; i < 10 && !shopper; ++i) shopper = Section(i)->gameObject()->GetComponentInChildren<game::GroceryCartShopper>();
    ASSERT_NE(shopper, nullptr);
    Manager().AddScore(1000);
    shopper->Collide();
    // Copied after the hit, so the distance below is what the shopper walks in the following 2.6
    // seconds.
    const glm::vec3 at = shopper->transform()->position();
    StepSeconds(2.6);
    EXPECT_GT(glm::distance(shopper->transform()->position(), at), 0.5f) << "it steps out of the way";
    EXPECT_FALSE(shopper->gameObject()->GetComponentInChildren<game::Obstacle>()->enabled());
}

// One finished run: the score, the hits reported and the achievements expected from them.
struct FlagCase {
    const char* name;
    int score;
    int towers;
    int obstacles;
    bool messMaker;
    bool smoothRunner;
};

class GroceryCartRacerFlagTest : public GroceryCartRacerTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(GroceryCartRacerFlagTest, TheRunsAchievementsFollowItsHits) {
    OpenAndPlay();
    Manager().AddScore(GetParam().score);
    for (int i = 0; i < GetParam().towers; ++i) Manager().HandleTowerHit();
    for (int i = 0; i < GetParam().obstacles; ++i) Manager().HandleObstaclesHit();
    // The flags are settled when the run ends, and that needs stepped frames.
    Manager().Gameover = true;
    StepSeconds(0.2);
    EXPECT_EQ(BoolFlag("GroceryCartRacerMessMaker")->Value(), GetParam().messMaker);
    EXPECT_EQ(BoolFlag("GroceryCartRacerSmoothRunner")->Value(), GetParam().smoothRunner);
}

// The rows sit on the edges: three towers with 1500 points earn the mess maker flag, while two
// towers or 1450 points do not, and a single obstacle hit loses the smooth runner flag. The names
// become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Runs, GroceryCartRacerFlagTest,
                         testing::Values(FlagCase{"ThreeTowers", 1500, 3, 3, true, false},
                                         FlagCase{"TwoTowers", 1500, 2, 2, false, false},
                                         FlagCase{"ThreeTowersTooFewPoints", 1450, 3, 3, false, false},
                                         FlagCase{"NoHit", 200, 0, 0, false, true},
                                         FlagCase{"OneHit", 200, 0, 1, false, false}),
                         [](const testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

// Field values written over a complete manager, and the single problem they should cause, without
// the common prefix.
struct ProblemCase {
    const char* name;
    nlohmann::json fields;
    const char* problem;
};

class GroceryCartRacerContentTest : public GroceryCartRacerTest, public testing::WithParamInterface<ProblemCase> {};

TEST_P(GroceryCartRacerContentTest, AnIncompleteAisleNamesWhatItLacks) {
    // Built but not begun, so the check is asked directly and no run starts on the broken manager.
    BuildScene("GroceryCartRacer");
    testsupport::SetFields(Manager(), GetParam().fields);
    std::vector<std::string> problems = Manager().ContentProblems(nullptr);
    // Must stop the test on a wrong count, since the next line indexes the list.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_EQ(problems[0], std::string("Grocery cart racer manager 'GroceryCartRacer': ") + GetParam().problem);
}

// An empty array stands for a missing list and null clears a single reference. GoldenCart resolves
// to a template but lacks the component on its root. Braces around one name make a JSON array with
// one entry.
INSTANTIATE_TEST_SUITE_P(
    Lacks, GroceryCartRacerContentTest,
    testing::Values(
        ProblemCase{"NoSections", {{"_sectionPrefabs", nlohmann::json::array()}}, "no section templates (_sectionPrefabs is empty)"},
        ProblemCase{"NoPrankelSections", {{"_prankelSectionPrefabs", nlohmann::json::array()}}, "no Prankel section templates (_prankelSectionPrefabs is empty)"},
        ProblemCase{"PrankelSectionNoSection", {{"_prankelSectionPrefabs", {"GoldenCart"}}}, "the section template 'GoldenCart' has no RunnerSection on its root"},
        ProblemCase{"NoDressing", {{"_environmentPrefabs", nlohmann::json::array()}}, "no dressing templates (_environmentPrefabs is empty)"},
        ProblemCase{"NoIntro", {{"IntroTimeline", nullptr}}, "no intro timeline"}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

}  // namespace
}  // namespace minigametest
