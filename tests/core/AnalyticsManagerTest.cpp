/*
 * Checks how the analytics parameters are seeded, prefixed and refreshed, and that an event sent
 * too early has no effect. The tests share one static parameter list, read and written by key
 * through static calls, while the readiness and currency checks go through the live instance. The
 * fixture therefore builds a game root with the manager before a test body runs.
 */
#include "core/analytics/AnalyticsManager.h"
#include "core/flags/Currency.h"
#include "engine/Log.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace game {
namespace {

class AnalyticsManagerTest : public testsupport::GameStateTest {
protected:
    AnalyticsManagerTest() { testsupport::MakeGameRoot({"AnalyticsManager"}); }
};

TEST_F(AnalyticsManagerTest, TheParametersStartInTheirSendOrderWithTheFixedValues) {
    ASSERT_EQ(AnalyticsManager::ParamValues.size(), 25u);
    EXPECT_EQ(AnalyticsManager::ParamValues.front().first, "interaction");
    EXPECT_EQ(AnalyticsManager::ParamValues[2], (std::pair<std::string, std::string>{"app_name", "app|quorble prankels brinmoor"}));
    EXPECT_EQ(AnalyticsManager::ParamValues[13], (std::pair<std::string, std::string>{"game_mode", "minigame mode"}));
    EXPECT_EQ(AnalyticsManager::ParamValues.back().first, "version");
}

TEST_F(AnalyticsManagerTest, PageNamesAndTitlesTakeTheirPrefixes) {
    // One update of page_name feeds four parameters: the page name takes the long prefix, the
    // title the short one, and type and section take the bare text.
    AnalyticsManager::UpdateParam("page_name", "travel");
    EXPECT_EQ(AnalyticsManager::Param("page_name"), "app|us|quorble prankels brinmoor|travel");
    EXPECT_EQ(AnalyticsManager::Param("content_title"), "quorble prankels brinmoor|travel");
    EXPECT_EQ(AnalyticsManager::Param("content_type"), "travel");
    EXPECT_EQ(AnalyticsManager::Param("section"), "travel");

    AnalyticsManager::UpdateParam("page_name", "Travel");
    // The page name keeps the caller's capital, while section still reads in lower case.
    EXPECT_EQ(AnalyticsManager::Param("page_name"), "app|us|quorble prankels brinmoor|Travel");
    EXPECT_EQ(AnalyticsManager::Param("section"), "travel");

    // An empty title stays empty instead of becoming a bare prefix.
    AnalyticsManager::UpdateParam("content_title", "");
    EXPECT_EQ(AnalyticsManager::Param("content_title"), "");
}

TEST_F(AnalyticsManagerTest, AnEventBeforeTheServiceIsReadySendsNothingAndClearsNothing) {
    // A non-empty value is planted first, so clearing it would show.
    AnalyticsManager::UpdateParam("interaction", "play click");
    LogCapture log;
    AnalyticsManager::TrackEvent("interaction_event");
    EXPECT_FALSE(AnalyticsManager::Instance->IsReady());
    EXPECT_FALSE(log.Contains("interaction_event"));
    EXPECT_EQ(AnalyticsManager::Param("interaction"), "play click");
}

TEST_F(AnalyticsManagerTest, TheCurrencyParametersCopyTheCounters) {
    auto* coins = MakeFlag<Currency>("Coins");
    auto* spent = MakeFlag<Currency>("totalCoinsSpent");
    testsupport::SetFields(*AnalyticsManager::Instance, {{"currentCoins", "Coins"}, {"totalCoinsSpent", "totalCoinsSpent"}});
    coins->Set(70);
    spent->Set(-30);
    AnalyticsManager::Instance->UpdateCurrencyParams();
    EXPECT_EQ(AnalyticsManager::Param("player_current_coin_count"), "70");
    EXPECT_EQ(AnalyticsManager::Param("total_coins_spent"), "-30");
    // No gems counter was wired in above, and its parameter stays empty rather than reading 0.
    EXPECT_EQ(AnalyticsManager::Param("total_gems_spent"), "");
}

}  // namespace
}  // namespace game
