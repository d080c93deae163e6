/*
 * Drives the episode manager, its results view and its recharge offer over content built in
 * memory, with a fake clock and a stepped engine. Launch makes the candidates, loads a scene,
 * builds the game root and the UI, then writes the unlock flags and binds the save; the derived
 * fixtures for results and recharge call it from their constructors. Tests act through public
 * calls, button clicks or screen taps, and read the outcome from labels, currency values, recorded
 * analytics and the save record they share with the manager.
 */
#include "core/analytics/AnalyticsManager.h"
#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "flow/episode/EpisodeManager.h"
#include "flow/episode/EpisodeRecharge.h"
#include "flow/episode/RecordEpisodeCompleteView.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/widgets/ProgressBar.h"
#include "progression/rewards/IntReward.h"
#include "progression/rewards/RewardTargets.h"
#include "support/GameStateFixture.h"
#include "support/ServiceDoubles.h"
#include "support/SetFields.h"
#include "world/sandbox/TapMinigameManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace std::chrono;

namespace game {
namespace {

/// The episode manager over the fixture content, with candidates made here: five minigames
/// M1..M5 (M4 locked, M5 without a requirement flag) and three punishments P1..P3 (P2
/// locked, P3 without a flag, so never eligible). Each scene's tiers are its number times
/// 100/200/300; P1 pays 7 coins by default and 10, 20, 30 for its tiers.
class EpisodeTest : public testsupport::GameStateTest {
protected:
    // Declared before useAnalytics because members are built in declaration order and the next one
    // takes this pointer. The test keeps its own reference to read back what was sent.
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    testsupport::UseBackend<engine::AnalyticsService> useAnalytics{analytics};
    std::shared_ptr<testsupport::RecordingEngagement> engagement = std::make_shared<testsupport::RecordingEngagement>();
    testsupport::UseBackend<engine::EngagementService> useEngagement{engagement};

    EpisodeTest() : GameStateTest(testsupport::FixtureContent("minigame")) {
        engine::Clock::SetFake(sys_days(2025y / June / 1) + hours(12), hours(2));
    }
    // The fake was set through a static call, so it would outlive this test if it were not cleared
    // here.
    ~EpisodeTest() override { engine::Clock::ClearFake(); }

    // Builds a scene asset. A null flag leaves the requirement field out and makes the unlocked
    // argument irrelevant; a tier of 0 or less leaves the reward targets out. The tiers made here
    // carry scores but no rewards.
    SceneInfo* MakeScene(const std::string& name, SceneType kind, int tier, const char* flag, bool unlocked) {
        auto* scene = Engine().content().CreateAsset<SceneInfo>(name);
        nlohmann::json fields = {{"SceneType", static_cast<int>(kind)}, {"_displayName", name}};
        if (flag) {
            // Only remembered here: the wanted value is written by Launch, once the flag manager
            // has been bound.
            _unlocks.emplace_back(Engine().content().CreateAsset<BoolGameFlag>(flag, {"default"}), unlocked);
            fields["_requirementFlag"] = flag;
        }
        if (tier > 0) {
            auto* targets = Engine().content().CreateAsset<RewardTargets>(name + "Targets");
            nlohmann::json tiers = nlohmann::json::array();
            // For a tier of 2 this gives 200, 400 and 600.
            for (int k = 1; k <= 3; ++k) tiers.push_back({{"_targetScore", tier * 100 * k}});
            testsupport::SetFields(*targets, {{"Targets", tiers}});
            fields["RewardTargets"] = name + "Targets";
        }
        testsupport::SetFields(*scene, fields);
        return scene;
    }
    // Makes a reward of the given number of coins; reward targets refer to it by this asset name.
    IntReward* Coins(const std::string& name, int value) {
        auto* reward = Engine().content().CreateAsset<IntReward>(name);
        testsupport::SetFields(*reward, {{"Reward", "flags/Coins"}, {"Value", value}});
        return reward;
    }
    void MakeCandidates() {
        // The flag name is a temporary string that dies at the end of this statement, so MakeScene
        // must not keep the pointer.
        for (int i = 1; i <= 5; ++i)
            MakeScene("M" + std::to_string(i), SceneType::Minigame, i, i == 5 ? nullptr : ("M" + std::to_string(i) + "Open").c_str(), i != 4);
        MakeScene("P1", SceneType::Punishment, 1, "P1Open", true);
        MakeScene("P2", SceneType::Punishment, 2, "P2Open", false);
        // With no flag there is nothing to remember, so the false has no effect of its own.
        MakeScene("P3", SceneType::Punishment, 3, nullptr, false);
        Coins("P1Played", 7), Coins("P1Bronze", 10), Coins("P1Silver", 20), Coins("P1Gold", 30);
        // Writes the tiers of P1 again with the same three scores, this time with a reward on
        // each, and adds the default reward.
        testsupport::SetFields(*Engine().content().LoadAsset<RewardTargets>("P1Targets"),
                               {{"DefaultReward", "P1Played"},
                                {"Targets", {{{"_targetScore", 100}, {"_reward", "P1Bronze"}},
                                             {{"_targetScore", 200}, {"_reward", "P1Silver"}},
                                             {{"_targetScore", 300}, {"_reward", "P1Gold"}}}}});
    }
    /// The roots as the game makes them (the game root first), in the given scene.
    void Launch(std::vector<std::string> minigames = {"M1", "M2", "M3", "M4", "M5"},
                std::vector<std::string> punishments = {"P1", "P2", "P3"}, const std::string& scene = "CityZone") {
        // Comes first because the fields given to the game root below name these scenes.
        MakeCandidates();
        Engine().scenes().LoadSceneNow(scene);
        testsupport::MakeGameRoot({"SceneTransitionManager", "AnalyticsManager", "FlagManager", "EpisodeManager", "InteractionManager"},
                                  {{"EpisodeManager", {{"Minigames", minigames}, {"Punishments", punishments},
                                                       {"_gameLabelTemplate", "EpisodeGameLabel"}}}});
        Engine().content().Instantiate("UI MANAGER");
        Step();
        FlagManager::Instance->Bind({});
        // Written after the flag manager's Bind, so the values wanted by the test stand whatever
        // Bind left in the flags.
        for (auto& [flag, unlocked] : _unlocks) flag->Set(unlocked);
        // Comes after the unlock flags are in place. A record without a recharge instant gets one
        // here, worked out from the battery flags of that moment.
        Episodes().Bind(save);
        Step();
    }
    EpisodeManager& Episodes() { return *EpisodeManager::Instance; }
    RecordEpisodeCompleteView& Results() { return *engine::FindObjectOfType<RecordEpisodeCompleteView>(true); }
    BoolGameFlag* Flag(const std::string& name) { return Engine().content().LoadAsset<BoolGameFlag>("flags/" + name); }
    std::string Names(const std::vector<SceneInfo*>& scenes) {
        std::string out;
        for (SceneInfo* s : scenes) out += (out.empty() ? "" : " ") + (s ? s->name() : std::string("-"));
        return out;
    }
    // A snapshot of the label texts in reel order. It must be taken again after LoadNext, which
    // lays the reel out anew.
    std::vector<std::string> Reel() {
        std::vector<std::string> names;
        for (engine::Text* label : Episodes().GameNames()) names.push_back(label->text());
        return names;
    }
    GamePersistence& Persistence() { return *GamePersistence::Instance; }
    // Time left as fractional hours: 90 minutes reads as 1.5. It goes negative once the recharge
    // instant has passed, which the tests use to tell a charged battery.
    double HoursLeft() { return duration<double, std::ratio<3600>>(Episodes().TimeRemaining()).count(); }
    int CoinValue() { return Engine().content().LoadAsset<Currency>("flags/Coins")->Value(); }
    std::string Text(const std::string& path) { return driver.Text("UI MANAGER/Canvas/" + path); }

    engine::UiDriver driver;
    // Shared with the manager after Launch, so a test can read what the manager writes into it.
    std::shared_ptr<EpisodeManager::Data> save = std::make_shared<EpisodeManager::Data>();
    // Pairs of a flag and the value it should have, collected by MakeScene and written by Launch.
    std::vector<std::pair<BoolGameFlag*, bool>> _unlocks;
};

TEST_F(EpisodeTest, AnEpisodePicksThreeUnlockedMinigamesAndOneUnlockedPunishment) {
    Launch();
    int sets = 0;
    auto sub = Episodes().EpisodeSet.Subscribe([&] { ++sets; });
    std::set<std::string> picked;
    // Fixed seeds make the twelve draws repeatable, so the later check that M5 turns up cannot
    // fail by chance on one run and pass on the next.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::Seed(seed);
        Episodes().StartEpisode();
        ASSERT_TRUE(Episodes().EpisodeMode());
        EXPECT_EQ(Episodes().Round(), 0);
        const auto minigames = Episodes().EpisodeMinigames();
        // The set drops duplicates, so a size of 3 proves that the three picks differ.
        std::set<SceneInfo*> three(minigames.begin(), minigames.end());
        EXPECT_EQ(three.size(), 3u);
        for (SceneInfo* s : three) {
            EXPECT_NE(s->name(), "M4") << "a locked minigame is never picked";
            picked.insert(s->name());
        }
        EXPECT_EQ(Episodes().EpisodePunishment()->name(), "P1") << "a punishment needs its flag set";
        Episodes().Reset();
    }
    EXPECT_EQ(sets, 12);
    EXPECT_TRUE(picked.count("M5")) << "a minigame without a flag is always eligible";
    EXPECT_EQ(analytics->Sent("interaction_event").back().value("interaction", ""), "record episode start");
    EXPECT_EQ(analytics->Sent("interaction_event").back().value("content_title", ""), "quorble prankels brinmoor|record an episode|city");
    int plays = 0;
    // A call without the attribute falls back to an empty string and adds 0; a match adds 1.
    for (const auto& call : engagement->Calls()) plays += call.fields.value("attribute", "") == "Record an Episode Mode Play Count";
    EXPECT_EQ(plays, 12);
}

// One list of candidates that cannot make an episode. The name also becomes the suffix of the
// generated test, so it may hold only letters, digits and underscores.
struct RefusalCase {
    const char* name;
    std::vector<std::string> minigames, punishments;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class EpisodeRefusalTest : public EpisodeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EpisodeRefusalTest, AnEpisodeThatCannotBeFilledIsRefusedBeforeItTouchesAnything) {
    Launch(GetParam().minigames, GetParam().punishments);
    // With this flag set, a start that went through would move the recharge instant by 8 hours, so
    // a wrongful drain would show. The write itself charges the battery, which is why the instant
    // is read only afterwards.
    Flag("CameraBattery")->Set(true);
    const int64_t charged = Episodes().Current()->BatteryRechargeTimestamp;
    int sets = 0;
    auto sub = Episodes().EpisodeSet.Subscribe([&] { ++sets; });
    // Opened just before the start, so the error looked for below comes from StartEpisode and not
    // from the setup.
    engine::LogCapture log;
    Episodes().StartEpisode();
    EXPECT_TRUE(log.Contains("An episode cannot start", spdlog::level::err));
    EXPECT_FALSE(Episodes().EpisodeMode());
    EXPECT_EQ(sets, 0);
    EXPECT_EQ(Episodes().Current()->BatteryRechargeTimestamp, charged) << "the battery is not drained";
}

// In the first case the locked M4 leaves two minigames; in the second P2 is locked and P3 has no
// flag. The third has three open minigames and an open punishment and is still refused, having
// only four candidates in all. Five are enough, as
// WithFiveCandidatesTheReelAlwaysStopsAtItsFourthLabel shows.
INSTANTIATE_TEST_SUITE_P(Cases, EpisodeRefusalTest,
                         ::testing::Values(RefusalCase{"TwoUnlockedMinigames", {"M1", "M2", "M4"}, {"P1", "P2"}},
                                           RefusalCase{"NoUnlockedPunishment", {"M1", "M2", "M3"}, {"P2", "P3"}},
                                           RefusalCase{"FourCandidates", {"M1", "M2", "M3"}, {"P1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EpisodeTest, TheBatteryDrainsForHoursByTheHighestFlagSetAndAnyWriteOfABatteryFlagChargesIt) {
    Launch();
    struct Case {
        std::vector<const char*> on;
        double hours;
    };
    // No flag gives 0 hours, CameraBattery 8, and levels 1 to 3 give 6, 4 and 2. The highest one
    // set decides alone: CameraBattery with level 1 gives 6, not 8 or 14, and level 2 gives 4 even
    // with nothing below it set.
    const std::vector<Case> cases = {{{}, 0}, {{"CameraBattery"}, 8}, {{"CameraBattery", "CameraBatteryLvl1"}, 6},
                                     {{"CameraBatteryLvl2"}, 4}, {{"CameraBattery", "CameraBatteryLvl3"}, 2}};
    for (const Case& c : cases) {
        // Clears what the previous case left on, or a higher level would go on deciding the hours.
        for (const char* name : {"CameraBattery", "CameraBatteryLvl1", "CameraBatteryLvl2", "CameraBatteryLvl3"}) Flag(name)->Set(false);
        for (const char* name : c.on) Flag(name)->Set(true);
        // The previous case drained the battery, so a value of zero or less here can only come
        // from the flag writes above.
        EXPECT_LE(HoursLeft(), 0.0) << "every write charges the battery";
        Episodes().StartEpisode();
        EXPECT_NEAR(HoursLeft(), c.hours, 1e-6) << c.hours;
        Episodes().Reset();
    }
    Flag("CameraBatteryLvl3")->Set(true);  // the same value again
    // The last case drained the battery for 2 hours. Writing true over true brings that back to 0,
    // so it is the write that charges, not a change of value.
    EXPECT_NEAR(HoursLeft(), 0.0, 1e-6);
    // At the recharge instant the time left is 0; one second later it is below 0, so the value is
    // not held at zero.
    engine::Clock::Advance(seconds(1));
    EXPECT_LT(HoursLeft(), 0.0);
}

TEST_F(EpisodeTest, TheRechargeInstantIsPackedAsALocalTimeAndSetOnlyWhenTheSaveHasNone) {
    // 2024-01-01 00:00 UTC: 638396640000000000 ticks, with the top bit set for a local time.
    EXPECT_EQ(EpisodeManager::PackLocalTime(sys_days(2024y / January / 1)), -8584975396854775808LL);
    // The top bit makes the signed number negative: 638396640000000000 minus 2^63 is
    // -8584975396854775808. Unpacking has to drop that bit to come back to the same instant.
    EXPECT_EQ(EpisodeManager::UnpackLocalTime(-8584975396854775808LL), sys_days(2024y / January / 1));

    // Launch is not used here because it binds the save, and this test needs the time before that.
    MakeCandidates();
    Engine().scenes().LoadSceneNow("CityZone");
    testsupport::MakeGameRoot({"SceneTransitionManager", "FlagManager", "EpisodeManager"});
    Step();
    // Before the save is bound the battery has nothing to keep: no write of it may fail.
    Flag("CameraBattery")->Set(true);
    Episodes().SetTimer(5);
    EXPECT_LT(HoursLeft(), 0.0) << "it reads as charged";

    Episodes().Bind(save);
    // Packed local times are negative, so a value below zero also shows that Bind filled the empty
    // record.
    EXPECT_LT(save->BatteryRechargeTimestamp, 0);
    // CameraBattery was set before the bind, hence its 8 hours.
    EXPECT_NEAR(HoursLeft(), 8.0, 1e-6) << "a new save starts drained while a battery flag is set";
    // An instant long past, so it would visibly change if Bind wrote a new one over it.
    auto old = std::make_shared<EpisodeManager::Data>(EpisodeManager::Data{EpisodeManager::PackLocalTime(sys_days(2001y / May / 5))});
    const int64_t kept = old->BatteryRechargeTimestamp;
    Episodes().Bind(old);
    EXPECT_EQ(old->BatteryRechargeTimestamp, kept);
    // The manager works on the very record it was given, not on a copy; later changes therefore
    // reach the save.
    EXPECT_EQ(Episodes().Current(), old.get());
}

// Here the persistence object does the binding that the other tests do by hand, with the save's
// own record.
TEST_F(EpisodeTest, TheSavesBindHandsTheEpisodeItsRecord) {
    Engine().scenes().LoadSceneNow("CityZone");
    testsupport::MakeGameRoot({"SceneTransitionManager", "GameServerDataController", "FlagManager", "CollectionManager",
                               "EpisodeManager", "GamePersistence"});
    Step();
    Persistence().LoadGame();
    // Loading finishes over later steps. The ASSERT stops the test if it does not, before the save
    // data is read below.
    ASSERT_TRUE(StepUntil([this] { return Persistence().Bound(); }, 600));
    // Compares addresses: the manager must hold the record inside the save data, or its changes
    // would not be saved.
    EXPECT_EQ(Episodes().Current(), Persistence().GameData().RecordEpisode.get());
    EXPECT_NE(Persistence().GameData().RecordEpisode->BatteryRechargeTimestamp, 0);
}

TEST_F(EpisodeTest, EachRoundSpinsTheReelToItsSceneAfterATapAndLoadsIt) {
    Launch();
    engine::Random::Seed(7);
    Episodes().StartEpisode();
    SceneInfo* target = Episodes().EpisodeMinigames()[0];
    std::vector<std::string> reel = Reel();
    // Five minigames and three punishments. Locked scenes are shown on the reel though they cannot
    // be picked.
    ASSERT_EQ(reel.size(), 8u) << "every candidate, locked or not";
    // A name missing from the reel would give 8, the size, and fail the upper bound below. The
    // allowed positions are 3 to 6.
    const auto at = std::find(reel.begin(), reel.end(), target->name()) - reel.begin();
    EXPECT_GE(at, 3);
    EXPECT_LT(at, 7) << "never the last position";
    EXPECT_EQ(Episodes().NextGameLabel()->text(), target->name());
    std::vector<engine::Text*> labels = Episodes().GameNames();
    for (size_t k = 1; k < labels.size(); ++k) {
        auto x = [&](size_t i) { return labels[i]->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x; };
        // Labels are placed by their centres, so the distance is half of each width plus a gap of
        // 96. Widths of 100 and 60 would give 50 + 30 + 96 = 176.
        EXPECT_FLOAT_EQ(x(k) - x(k - 1), labels[k - 1]->PreferredWidth() / 2 + labels[k]->PreferredWidth() / 2 + 96.0f) << k;
    }
    // The second label sits at the origin, so it is the one the reel opens on before it moves.
    EXPECT_FLOAT_EQ(labels[1]->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0.0f);

    StepSeconds(1.0);
    EXPECT_TRUE(UIManager::Instance->ViewIsVisible(Engine().content().LoadAsset<ViewConfig>("views/EpisodeSpinView")));
    // Round() counts from 0 while the label counts from 1, so round 0 reads as 1 of 4.
    EXPECT_EQ(driver.Text("GAME MANAGER/EpisodeManager/Canvas/SpinView/Round"), "Round 1/4");
    // This tap comes too early on purpose: the prompt is not up yet, and the tap must not be kept
    // and used later.
    driver.Tap({200.0f, 200.0f});
    StepSeconds(1.5);
    EXPECT_FALSE(Episodes().Spun()) << "a tap before the prompt is not seen";
    EXPECT_TRUE(driver.IsActive("GAME MANAGER/EpisodeManager/Canvas/SpinView/TapToSpin"));
    driver.Tap({200.0f, 200.0f});  // anywhere on the screen
    Step(2);
    EXPECT_TRUE(Episodes().Spun());
    StepSeconds(1.1);
    auto* names = driver.Find("GAME MANAGER/EpisodeManager/Canvas/SpinView/Reel/Names");
    // The strip moves left by the target's own offset: a label at 500 needs the strip at -500.
    // That brings it to the place where the second label started.
    EXPECT_FLOAT_EQ(names->transform()->localPosition().x,
                    -Episodes().NextGameLabel()->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x);
    EXPECT_FALSE(driver.IsActive("GAME MANAGER/EpisodeManager/Canvas/SpinView/TapToSpin"));
    StepSeconds(0.5);
    EXPECT_EQ(SceneTransitionManager::Instance->CurrentSceneInfo(), target) << "the round's scene loads";

    // The next rounds open on the minigame just played; the fourth spins to the punishment.
    Episodes().LoadNext();
    EXPECT_EQ(Reel()[1], target->name());
    EXPECT_EQ(Episodes().NextGameLabel()->text(), Episodes().EpisodeMinigames()[1]->name());
    Episodes().LoadNext();
    Episodes().LoadNext();
    EXPECT_EQ(Episodes().Round(), 3);
    EXPECT_EQ(Episodes().NextGameLabel()->text(), "P1");
    // The punishment's reel opens on the third minigame, the one played just before it.
    EXPECT_EQ(Reel()[1], Episodes().EpisodeMinigames()[2]->name());
    Step();
    EXPECT_EQ(driver.Text("GAME MANAGER/EpisodeManager/Canvas/SpinView/Round"), "Round 4/4");
}

// Four minigames and one punishment make five labels, at positions 0 to 4. The target lies at
// position 3 or later but not at the last, which leaves only 3, whatever the seed.
TEST_F(EpisodeTest, WithFiveCandidatesTheReelAlwaysStopsAtItsFourthLabel) {
    Launch({"M1", "M2", "M3", "M5"}, {"P1"});
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        engine::Random::Seed(seed);
        Episodes().StartEpisode();
        for (int round = 0; round < 4; ++round) {
            std::vector<std::string> reel = Reel();
            EXPECT_EQ(reel[3], Episodes().NextGameLabel()->text()) << seed << " round " << round;
            // Skipped in the last round, where LoadNext would complete the episode instead of
            // laying out another reel.
            if (round < 3) Episodes().LoadNext();
        }
        Episodes().Reset();
    }
}

TEST_F(EpisodeTest, AfterThePunishmentTheEpisodeCompletesThenFinishesAndTheExitSceneLoads) {
    Launch();
    std::vector<std::string> order;
    Episodes().EpisodeComplete.AddListener([&] { order.push_back("complete"); });
    Episodes().EpisodeFinish.AddListener([&] { order.push_back("finish"); });
    Episodes().LoadNext();
    EXPECT_EQ(Episodes().Round(), 0) << "no episode runs: nothing to go on with";
    Episodes().StartEpisode();
    // The first three calls move on to rounds 1, 2 and 3; the fourth leaves the punishment and
    // ends the episode.
    for (int i = 0; i < 4; ++i) Episodes().LoadNext();
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "finish"}));
    EXPECT_FALSE(Episodes().EpisodeMode());
    EXPECT_EQ(Episodes().Round(), 0);
    EXPECT_EQ(analytics->Sent("interaction_event").back().value("interaction", ""), "record episode complete");
    Step(2);
    // Launch already loaded CityZone, so the name alone would prove little; the Loading check
    // below shows that a load is under way.
    EXPECT_EQ(SceneTransitionManager::Instance->CurrentSceneInfo()->name(), "CityZone");
    EXPECT_TRUE(SceneTransitionManager::Instance->Loading());
}

// --- the episode results ---

TEST_F(EpisodeTest, TierTargetsAreThreeQuartersOfTheSumsRoundedHalfToEvenCutToHundredsAndAtLeastOneHundred) {
    // Traced: 450 gives 337.5, rounds to 338 and is cut to 300. 1000 gives 750, cut to 700. 134
    // gives 100.5, which rounds to the even 100. 132 gives 99, which is cut to 0 and raised to
    // 100.
    const std::vector<std::pair<int, int>> cases = {{400, 300}, {800, 600}, {1200, 900}, {450, 300}, {1000, 700},
                                                    {134, 100}, {132, 100}, {0, 100}};
    for (auto [sum, target] : cases) EXPECT_EQ(RecordEpisodeCompleteView::TierTarget(sum, 0.75f), target) << sum;
}

// Plays whole rounds against the results view. The candidates have equal tiers, so totals and
// targets do not depend on which three minigames are drawn.
class EpisodeResultsTest : public EpisodeTest {
protected:
    /// Four minigames and P1, all with tiers of 100, 200 and 300: the episode's targets are
    /// 300, 600 and 900. The minigame of the fixture scene stands in for every round's run.
    EpisodeResultsTest() {
        // Made before Launch, whose fields name them. Three of these and P1 sum to 400, 800 and
        // 1200 for the three tiers, and three quarters of that gives the targets.
        for (const char* name : {"E1", "E2", "E3", "E4"}) MakeScene(name, SceneType::Minigame, 1, nullptr, true);
        // Starts in TapChallenge instead of the default scene because Run() has to find a
        // TapMinigameManager.
        Launch({"E1", "E2", "E3", "E4"}, {"P1"}, "TapChallenge");
    }
    /// A round's end as the minigame HUD brings it: the results bound, then the tally.
    void PlayRound(int score) {
        // The same run object serves all rounds, so its score is first taken back to 0. Otherwise
        // a round of 400 after one of 300 would be tallied as 700.
        Run().AddScore(-Run().TotalScore());
        Run().AddScore(score);
        Results().BindButton();
        Episodes().TallyScores();
        // Gives the tally time to play out before labels and coins are read.
        StepSeconds(2.0);
    }
    TapMinigameManager& Run() { return *engine::FindObjectOfType<TapMinigameManager>(); }
    engine::Button* Button(const std::string& name) {
        return driver.Find("UI MANAGER/Canvas/EpisodeModeComplete/" + name)->GetComponent<engine::Button>();
    }
    bool Shown(const std::string& name) { return driver.IsActive("UI MANAGER/Canvas/EpisodeModeComplete/" + name); }
};

TEST_F(EpisodeResultsTest, RoundsAddUpAndEveryTierOfThePunishmentPaysOnceAnEpisode) {
    Episodes().StartEpisode();
    EXPECT_EQ(Results().TierTargets(), (std::array<int, 3>{300, 600, 900}));
    EXPECT_EQ(Text("EpisodeModeComplete/Target2"), "600");
    EXPECT_EQ(Text("EpisodeModeComplete/Round1"), "0");

    PlayRound(300);  // equal to the first tier's top: it pays and the bars stop there
    EXPECT_EQ(Text("EpisodeModeComplete/Title"), "Round 1 Finished!");
    EXPECT_EQ(Text("EpisodeModeComplete/Total"), "300");
    // The default reward of 7 comes with the first tally; the first tier adds 10.
    EXPECT_EQ(CoinValue(), 7 + 10);
    EXPECT_TRUE(Shown("NextRound") && Shown("Quit") && !Shown("EpisodeComplete"));

    Button("NextRound")->onClick.Invoke();
    Button("NextRound")->onClick.Invoke();  // a double tap
    EXPECT_EQ(Episodes().Round(), 1) << "one round on, not two";
    // 300 + 400 = 700 passes the second target of 600 but not the third of 900, so only the 20 is
    // added.
    PlayRound(400);
    EXPECT_EQ(Text("EpisodeModeComplete/Total"), "700");
    EXPECT_EQ(CoinValue(), 7 + 10 + 20) << "the default reward and the first tier are not paid again";

    // Two calls go from round 1 to round 3. The third minigame is passed over without a tally and
    // adds nothing to the total.
    Episodes().LoadNext();
    Episodes().LoadNext();
    // 300 + 400 + 500 = 1200, above the last target of 900, so the remaining 30 is paid.
    PlayRound(500);
    EXPECT_EQ(Text("EpisodeModeComplete/Title"), "Punishment Finished!");
    EXPECT_EQ(Text("EpisodeModeComplete/Round4"), "500");
    EXPECT_EQ(Text("EpisodeModeComplete/Total"), "1,200");
    EXPECT_EQ(CoinValue(), 7 + 10 + 20 + 30);
    EXPECT_TRUE(!Shown("NextRound") && !Shown("Quit") && Shown("EpisodeComplete"));

    // A new start also forgets which tiers have been paid, which lets the next round pay all of
    // them again.
    Episodes().StartEpisode();
    EXPECT_EQ(Results().CurrentTotal(), 0) << "a new episode starts from nothing";
    EXPECT_EQ(Text("EpisodeModeComplete/Total"), "0");
    // 1000 is above 900, so one tally pays the default reward and three tiers: 67 coins, 134 with
    // the first episode.
    PlayRound(1000);
    EXPECT_EQ(CoinValue(), 2 * (7 + 10 + 20 + 30)) << "a total above the last tier pays every tier";
}

TEST_F(EpisodeResultsTest, APunishmentWithoutTiersPaysNoChipAndScenesWithoutTiersAddNothing) {
    Episodes().StartEpisode();  // an episode whose chips show P1's rewards, none of them paid
    // The scenes keep their place in the lists and only lose their reward targets, so they can
    // still be drawn.
    testsupport::SetFields(*Engine().content().LoadAsset<SceneInfo>("P1"), {{"RewardTargets", nullptr}});
    testsupport::SetFields(*Engine().content().LoadAsset<SceneInfo>("E1"), {{"RewardTargets", nullptr}});
    engine::Random::Seed(3);
    Episodes().StartEpisode();
    const auto picks = Episodes().EpisodeMinigames();
    // E1 may or may not be among the picks, so the expected target is counted from them. Three
    // scenes with tiers give 900, then 675, cut to 600; two give 600, then 450, cut to 400.
    const int withTiers = static_cast<int>(std::count_if(picks.begin(), picks.end(), [](SceneInfo* s) { return s->name() != "E1"; }));
    EXPECT_EQ(Results().TierTargets()[2], RecordEpisodeCompleteView::TierTarget(withTiers * 300, 0.75f));
    // Far above all three targets, so the missing coins cannot be put down to a low score.
    PlayRound(2000);
    EXPECT_EQ(CoinValue(), 0) << "the chips keep the last episode's rewards on show but pay none of them";
}

TEST_F(EpisodeResultsTest, SmallTiersStillAskForAHundredPointsAndBarsOfNoWidthStayWhole) {
    // No minigame has tiers now, so the targets rest on P1 alone.
    for (const char* name : {"E1", "E2", "E3", "E4"}) testsupport::SetFields(*Engine().content().LoadAsset<SceneInfo>(name), {{"RewardTargets", nullptr}});
    // Only the tiers are written; the default reward set by MakeCandidates stays and still pays
    // its 7 below.
    testsupport::SetFields(*Engine().content().LoadAsset<RewardTargets>("P1Targets"),
                           {{"Targets", {{{"_targetScore", 10}, {"_reward", "P1Bronze"}},
                                         {{"_targetScore", 20}, {"_reward", "P1Silver"}},
                                         {{"_targetScore", 30}, {"_reward", "P1Gold"}}}}});
    Episodes().StartEpisode();
    EXPECT_EQ(Results().TierTargets(), (std::array<int, 3>{100, 100, 100})) << "7.5, 15 and 22.5 would cut to 0";
    PlayRound(0);
    EXPECT_EQ(CoinValue(), 7) << "no tier is paid for nothing";
    auto* bar = driver.Find("UI MANAGER/Canvas/EpisodeModeComplete/Tier2")->GetComponent<ProgressBar>();
    // The second and third targets are equal in this episode, so the bar between them has a range
    // of zero.
    EXPECT_FLOAT_EQ(bar->Slider()->normalizedValue(), 0.0f) << "100 to 100 is no width, not a division by zero";
    Button("NextRound")->onClick.Invoke();
    // All three targets are 100, so the total of 150 passes them together and one tally pays 10,
    // 20 and 30.
    PlayRound(150);
    EXPECT_EQ(CoinValue(), 7 + 10 + 20 + 30);
}

// Unlike the tests that use PlayRound, this one lets the minigame run to its own end, so the
// hand-over to the episode view is the game's and not the test's.
TEST_F(EpisodeResultsTest, TheMinigameResultsHandOverToTheEpisodeViewAndLeaveTheMinigamesOwnTiersUnpaid) {
    Episodes().StartEpisode();
    Run().PlayGame();
    // Waits for the run to get from its start to actual gameplay, before any score is added.
    StepSeconds(5.0);
    ASSERT_TRUE(Run().InGameplay());
    Run().AddScore(60);  // the fixture minigame's own tiers would pay 1 + 5 + 10
    // Ends the run by hand; the wait after it leaves time for the results to come up.
    Run().Gameover = true;
    StepSeconds(7.0);
    EXPECT_TRUE(UIManager::Instance->ViewIsVisible(Engine().content().LoadAsset<ViewConfig>("views/EpisodeModeComplete")));
    EXPECT_FALSE(UIManager::Instance->ViewIsVisible(Engine().content().LoadAsset<ViewConfig>("views/MinigameComplete")));
    EXPECT_EQ(Text("EpisodeModeComplete/Round1"), "60");
    // 60 points are below the episode's first target of 300, so no tier of P1 is paid either.
    EXPECT_EQ(CoinValue(), 7) << "only the punishment's default reward";
    Button("NextRound")->onClick.Invoke();
    EXPECT_EQ(Episodes().Round(), 1) << "in an episode the run's way out is the next round";
}

// --- the recharge offer ---

class EpisodeRechargeTest : public EpisodeTest {
protected:
    EpisodeRechargeTest() {
        Launch();
        Flag("CameraBattery")->Set(true);
        // Must follow the flag write above, because that write charges the battery and would wipe
        // the 8 hours.
        Episodes().SetTimer(8);
    }
    EpisodeRecharge& Recharge() { return *engine::FindObjectOfType<EpisodeRecharge>(true); }
    Currency& Gems() { return *Engine().content().LoadAsset<Currency>("flags/Gems"); }
    std::string Price() { return Text("MinigameInfoView/EpisodeRecharge/Container/Recharge/Price/Amount"); }
    // Raises the button's click directly, without a tap on the screen, so it needs no position.
    void Buy() { driver.Find("UI MANAGER/Canvas/MinigameInfoView/EpisodeRecharge/Container/Recharge")->GetComponent<engine::Button>()->onClick.Invoke(); }
};

TEST_F(EpisodeRechargeTest, TheFirstRechargeIsFreeAndLaterOnesCostTheirPriceWhenItCanBePaid) {
    // Gives the currency a known icon for the price to show.
    testsupport::SetFields(Gems(), {{"Icon", "currency/gem"}});
    Recharge().Show();
    ASSERT_TRUE(Recharge().Shown());
    EXPECT_EQ(Text("MinigameInfoView/EpisodeRecharge/Container/Timer"), "8h 0m");
    EXPECT_EQ(Price(), "0");
    EXPECT_EQ(driver.Find("UI MANAGER/Canvas/MinigameInfoView/EpisodeRecharge/Container/Recharge/Price/Icon")
                  ->GetComponent<engine::Image>()->sprite(), "currency/gem");
    Buy();
    // Zero counts as charged too; the small margin lets the strict comparison accept it.
    EXPECT_LT(HoursLeft(), 0.0 + 1e-9);
    // This flag records that the free recharge is gone, and from then on the price reads 5.
    EXPECT_TRUE(Flag("FreeRechargeUsed")->Value());
    EXPECT_FALSE(Recharge().Shown());
    EXPECT_EQ(Price(), "5");

    // The purchase charged the battery and hid the offer, so it takes a new drain and a new Show
    // to try again.
    Episodes().SetTimer(8);
    Gems().Set(4);
    Recharge().Show();
    Buy();
    EXPECT_NEAR(HoursLeft(), 8.0, 1e-6) << "4 gems do not pay 5";
    EXPECT_EQ(Gems().Value(), 4);
    EXPECT_TRUE(Recharge().Shown());
    Gems().Set(5);
    // The refused purchase left the offer open, so it can be pressed again without another Show.
    Buy();
    EXPECT_EQ(Gems().Value(), 0) << "exactly the price pays it";
    EXPECT_FALSE(Recharge().Shown());
}

TEST_F(EpisodeRechargeTest, TheOfferCountsDownAndHidesWithinASecondOfTheRechargeInstant) {
    Episodes().SetTimer(1);
    // Leaves 29 minutes and 40 seconds of the hour. The label shows 29 minutes: seconds are
    // dropped, not rounded.
    engine::Clock::Advance(minutes(30) + seconds(20));
    Recharge().Show();
    Step();
    EXPECT_EQ(Text("MinigameInfoView/EpisodeRecharge/Container/Timer"), "0h 29m");
    // Passes the remaining 29 minutes and 40 seconds by half a second. The offer is still up then,
    // and one more second hides it.
    engine::Clock::Advance(minutes(29) + seconds(40) + milliseconds(500));
    Step();
    EXPECT_TRUE(Recharge().Shown()) << "half a second past the instant";
    engine::Clock::Advance(seconds(1));
    Step();
    EXPECT_FALSE(Recharge().Shown());
}

TEST_F(EpisodeRechargeTest, TheSavesBindChecksTheBatteryOnlyWhileTheInfoPanelIsOpen) {
    // Raised by hand in place of a real load. The battery is drained by the fixture, so the offer
    // would appear if it were checked here.
    GamePersistence::DataBound.Raise();
    EXPECT_FALSE(Recharge().Shown()) << "no info panel";
    SceneTransitionManager::Instance->ShowGameInfo(Engine().content().LoadAsset<SceneInfo>("scenes/RecordEpisode"));
    GamePersistence::DataBound.Raise();
    EXPECT_TRUE(Recharge().Shown());
    Episodes().ResetBattery();
    engine::Clock::Advance(seconds(1));
    // The panel is still open, so the same event now finds a charged battery and takes the offer
    // away.
    GamePersistence::DataBound.Raise();
    EXPECT_FALSE(Recharge().Shown());
}

}  // namespace
}  // namespace game
