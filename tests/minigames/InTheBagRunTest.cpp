/*
 * Plays runs of the in-the-bag scene from the tutorial through the gameplay to the results, a
 * replay and a second load, and then looks at what the content check reports. Runs are ended by
 * setting Gameover, with six seconds for the results to come up before Replay is pressed. The
 * tests of broken content change fields after Build, because the scene is judged as it starts; one
 * of them asks ContentProblems directly and starts no run.
 */
#include "InTheBagFixture.h"

#include "engine/Log.h"
#include "flow/scenes/SceneInfo.h"
#include "minigames/in_the_bag/InTheBagContentCheck.h"
#include "progression/customization/CustomizationItem.h"

namespace minigametest {
namespace {

TEST_F(InTheBagTest, TheShippedSceneOpensItsTutorialAndPlaysIntoTheGameplayWithoutAnError) {
    engine::LogCapture log;
    Open();
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    EXPECT_TRUE(Visible("MinigameGameplay"));
    EXPECT_EQ(Clubs().Current(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Manager().PlayerClubs()[i]->activeSelf()) << "carried club " << i;
    const glm::vec3 start = Where(Shopper(0));
    StepSeconds(2.0);
    EXPECT_GT(glm::distance(Where(Shopper(0)), start), 0.5f) << "shoppers stroll";
    // Warnings pass, as levels rise with severity and those below err are let through. Checking
    // line by line puts the text of an offender in the failure.
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

TEST_F(InTheBagTest, AReplayRefillsTheSupplyAndEmptiesNoBag) {
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    ASSERT_TRUE(DragIntoBag(0));
    StepSeconds(game::InTheBagClubController::kDefaultTimerDuration);
    // The supply has to be down first, or the 3 after the replay would prove nothing.
    ASSERT_EQ(Clubs().Current(), 2);
    Manager().Gameover = true;
    StepSeconds(6.0);
    ASSERT_TRUE(driver.PressText("Replay"));
    // Half a second is still within the intro, so the refill is seen before the gameplay begins;
    // 4.5 more seconds reach it.
    StepSeconds(0.5);
    EXPECT_EQ(Clubs().Current(), 3) << "the intro refills the supply";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Manager().PlayerClubs()[i]->activeSelf()) << i;
    StepSeconds(4.5);
    EXPECT_TRUE(Manager().InGameplay());
    EXPECT_EQ(Manager().TotalScore(), 0);
}

TEST_F(InTheBagTest, OnlyTheWholeGolferOutfitWornAtTheRunsEndEarnsItsAchievement) {
    OpenAndPlay();
    game::BoolGameFlag* flag = BoolFlag("InTheBagDressedForGolf");
    auto wear = [&](const std::string& item) { ThePlayer().Outfit()->SetItem(Asset<game::CustomizationItem>("customization/items/" + item)); };
    auto endTheRun = [&] {
        Manager().Gameover = true;
        StepSeconds(6.0);
        ASSERT_TRUE(Visible("MinigameComplete"));
    };
    // Takes off the starting outfit, so that no piece of it can stand in for the missing shoes.
    ThePlayer().Outfit()->ClearSelections();
    wear("hats/Cap");
    wear("tops/Tee");
    endTheRun();
    EXPECT_FALSE(flag->Value()) << "the shoes are missing";
    ASSERT_TRUE(driver.PressText("Replay"));
    StepSeconds(5.0);
    ASSERT_TRUE(Manager().InGameplay());
    // Cap and tee are still worn after the replay, so the shoes complete the outfit.
    wear("shoes/Trainers");
    endTheRun();
    EXPECT_TRUE(flag->Value());
}

TEST_F(InTheBagTest, ASecondVisitRunsAsTheFirst) {
    engine::LogCapture log;
    OpenAndPlay();
    ASSERT_TRUE(OpenBag(0));
    Engine().scenes().LoadSceneNow("InTheBag");
    Step(2);
    // Overlay() dereferences Instance, so the new scene's controller has to be in place before the
    // checks that follow.
    ASSERT_NE(game::InTheBagClubController::Instance.Get(), nullptr);
    EXPECT_FALSE(Overlay().IsOpen()) << "the overlay went with the scene";
    StepSeconds(0.5);
    EXPECT_TRUE(Visible("TutorialView"));
    PlayThroughIntro();
    ASSERT_TRUE(OpenBag(0));
    EXPECT_TRUE(DragIntoBag(0));
    EXPECT_EQ(Manager().TotalScore(), 100);
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, spdlog::level::err) << line.text;
}

// --- the content check ---

TEST_F(InTheBagTest, TheShippedSceneIsComplete) {
    EXPECT_EQ(game::InTheBagContentCheck::Run(Engine().content()), std::vector<std::string>{});
}

TEST_F(InTheBagTest, AnIncompleteSceneIsRefusedNamingWhatItLacks) {
    engine::LogCapture log;
    Build();
    // A lone null entry yields two complaints: the entry is empty, and one entry does not match
    // the supply of 3. The single path likewise falls short of the two shoppers.
    testsupport::SetFields(Manager(), {{"IntroTimeline", nullptr},
                                       {"PlayerClubs", nlohmann::json::array({nullptr})},
                                       {"Paths", nlohmann::json::array({"Shopping Paths/North Aisle:PathingController"})},
                                       {"_outClubbingFlag", nullptr}});
    testsupport::SetFields(Shopper(0), {{"_exits", nlohmann::json::array()}, {"_outfits", nlohmann::json::array({nullptr})}});
    testsupport::SetFields(Overlay(), {{"_spawns", nlohmann::json::array()}, {"_gameplayView", nullptr}, {"_clubPrefab", "NoSuchClub"}});
    // A margin of 15 on both sides needs a width of 30; at 20 the room for the grip would be 10 -
    // 15, below zero.
    testsupport::SetFields(*Overlay().GolfBagUI()->InnerBag(), {{"_sizeDelta", {20, 200}}});
    Begin();
    for (const char* lack : {"no intro timeline", "a player club entry is empty", "the player shows 1 clubs but the supply holds 3",
                             "more paths than shoppers (1 paths, 2 shoppers)", "has no exits", "has an empty outfit entry",
                             "(_outClubbingFlag) is not set", "has 0 spots but the supply holds 3", "(_gameplayView)",
                             "a bag opening narrower than 30", "_clubPrefab 'NoSuchClub'", "is refused"}) {
        EXPECT_TRUE(log.Contains(lack)) << lack;
    }
    EXPECT_EQ(Manager().RunMachine(), nullptr) << "no run starts";
}

TEST_F(InTheBagTest, ASceneDescriptionWithoutThreeTiersIsNamed) {
    Build();
    auto* scene = Asset<game::SceneInfo>("scenes/InTheBag");
    ASSERT_NE(scene, nullptr);
    // The untouched description gives no problem, so the single one found later comes from the
    // missing targets.
    EXPECT_EQ(Manager().ContentProblems(scene), std::vector<std::string>{});
    testsupport::SetFields(*scene, {{"RewardTargets", nullptr}});
    std::vector<std::string> problems = Manager().ContentProblems(scene);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("fewer than three reward targets"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace minigametest
