/*
 * Checks how a group of zone activities picks which ones are live, rotates them over time and
 * shows a tutorial on the first visit. Each test builds a group from JSON, hands it a fresh record
 * through Init and, where time matters, moves the fake clock and calls UpdateFromData with that
 * same record. The group writes its picks into the record, so the tests read results there and
 * compare them with which objects are switched on. Init has to come before CurrentData is read.
 */
#include "ShellFixture.h"

#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "flow/zone/ZoneActivityGroup.h"
#include "support/ContentSnippet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

using namespace engine;
using namespace std::chrono;
using Json = nlohmann::json;

namespace game {
namespace {

/// Activities of the harbour: each has a description whose requirement is the bound flag
/// "Open" unless a test says otherwise, and a tutorial flag of its own.
class ZoneActivityTest : public flowtest::ShellTest {
protected:
    ZoneActivityTest() {
        // The clock is frozen so that timestamps compare exactly and a period can be crossed to
        // the second with Clock::Advance.
        Clock::SetFake(sys_days(2024y / May / 1), hours(0));
        for (const char* name : {"Open", "Closed", "SplashSeen"}) Engine().content().CreateAsset<BoolGameFlag>(name, {"default"});
        // Of these three only Splash can go live: Closed is never raised, so Shut stays unmet, and
        // Loose names no flag at all.
        Info("Splash", "Open", "SplashSeen");
        Info("Shut", "Closed");
        Info("Loose", "");
        LoadStage("Harbour");
        GameServerDataController::PlayerBound.Raise();
        Step();
        Engine().content().LoadAsset<BoolGameFlag>("Open")->Set(true);
    }
    // The fake clock is set through static calls and would otherwise carry over into later tests
    // in the same process.
    ~ZoneActivityTest() override { Clock::ClearFake(); }

    void Info(const std::string& name, const std::string& requirement, const std::string& seen = "") {
        Json fields = {{"DisplayName", name + " Time"},
                       {"TutorialSteps", {{{"Thumbnail", "t/1"}, {"Description", "Go"}}, {{"Thumbnail", "t/2"}, {"Description", "Win"}}}}};
        if (!requirement.empty()) fields["RequirementFlag"] = requirement;
        if (!seen.empty()) fields["SeenTutorial"] = seen;
        Engine().content().CreateAsset<ZoneActivityInfo>(name, {}, fields);
    }
    /// A group of activities keyed a0, a1, ... with the given descriptions.
    ZoneActivityGroup* Group(const std::vector<std::string>& infos, int least = 1, int beyond = 3) {
        Json children = Json::array();
        for (size_t i = 0; i < infos.size(); ++i) {
            Json activity = {{"type", "ZoneActivity"}};
            if (!infos[i].empty()) activity["Info"] = infos[i];
            children.push_back({{"name", "a" + std::to_string(i)},
                                {"components", Json::array({{{"type", "UniqueKey"}, {"Id", "a" + std::to_string(i)}}, activity})}});
        }
        // The maximum is exclusive: 1 and 3 allow one or two live activities, 2 and 3 allow
        // exactly two.
        return testsupport::BuildFromJson<ZoneActivityGroup>(
            {{"name", "Group"},
             {"components", Json::array({{{"type", "UniqueKey"}, {"Id", "g"}},
                                          {{"type", "ZoneActivityGroup"}, {"minActiveActivityCount", least},
                                           {"maxActiveActivityCount", beyond}}})},
             {"children", children}});
    }
    static std::shared_ptr<ZoneActivityGroup::Data> NewRecord() {
        auto record = std::make_shared<ZoneActivityGroup::Data>();
        record->Key = "g";
        // With a time before the fake clock's, Init rolls at once instead of keeping an earlier
        // pick.
        record->ActivityPopulationTimestamp = -1;
        return record;
    }
    /// The keys whose records are live, after checking each activity shows exactly then.
    static std::set<std::string> Live(ZoneActivityGroup* group) {
        std::set<std::string> live;
        // A record that is both Active and Completed counts as live here, even though its object
        // is expected to be off. An activity with no record must be off too.
        for (const auto& record : group->CurrentData()->Activities) {
            if (record->Active) live.insert(record->Key);
        }
        for (const auto& ref : group->Activities()) {
            const auto record = group->CurrentData()->Activities.Find([&](const auto& r) { return r->Key == ref->Key()->Id(); });
            EXPECT_EQ(ref->gameObject()->activeSelf(), record && record->Active && !record->Completed) << ref->Key()->Id();
        }
        return live;
    }
    static size_t Done(ZoneActivityGroup* group) {
        size_t done = 0;
        for (const auto& record : group->CurrentData()->Activities) done += record->Completed;
        return done;
    }
};

TEST_F(ZoneActivityTest, AFirstBindRollsOneOrTwoLiveActivitiesAndSwitchesTheRestOff) {
    ZoneActivityGroup* group = Group({"Splash", "Splash", "Splash", "Splash"});
    std::set<size_t> counts;
    // Thirty seeds, each with a fresh record, let both ends of the range turn up; a single seed
    // would show only one count.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Random::Seed(seed);
        auto record = NewRecord();
        group->Init(record);
        EXPECT_EQ(record->ActivityPopulationTimestamp, Clock::UnixSeconds());
        EXPECT_EQ(record->Activities.size(), 4u) << "a record per activity, in the group's record at once";
        counts.insert(Live(group).size());
    }
    EXPECT_EQ(counts, (std::set<size_t>{1, 2}));
}

// The period is compared strictly: at 1800 seconds the pick stands, at 1801 it is replaced. The
// first pick takes at most two of four, so enough remain for the second and no new cycle wipes the
// completed marks that Done counts.
TEST_F(ZoneActivityTest, TheRotationHoldsForItsPeriodAndThenRetiresWhatWasLive) {
    Random::Seed(3);
    ZoneActivityGroup* group = Group({"Splash", "Splash", "Splash", "Splash"});
    auto record = NewRecord();
    group->Init(record);
    const std::set<std::string> first = Live(group);
    Clock::Advance(seconds(1800));
    group->UpdateFromData(*record);
    EXPECT_EQ(Live(group), first) << "not at exactly half an hour";
    Clock::Advance(seconds(1));
    group->UpdateFromData(*record);
    const std::set<std::string> second = Live(group);
    EXPECT_FALSE(second.empty());
    for (const std::string& key : first) EXPECT_EQ(second.count(key), 0u) << key << " was retired, finished or not";
    EXPECT_EQ(Done(group), first.size());
}

// Two of three go live first; after 1801 seconds only one is left, below the minimum of two, so
// the completed marks are cleared and two are drawn from all three again.
TEST_F(ZoneActivityTest, OnceTooFewAreLeftANewCycleStartsWithEveryActivity) {
    ZoneActivityGroup* group = Group({"Splash", "Splash", "Splash"}, 2, 3);
    auto record = NewRecord();
    group->Init(record);
    EXPECT_EQ(Live(group).size(), 2u) << "a range of one count has exactly the minimum";
    Clock::Advance(seconds(1801));
    group->UpdateFromData(*record);
    EXPECT_EQ(Live(group).size(), 2u);
    EXPECT_EQ(Done(group), 0u) << "everything was cleared for the new cycle";
}

TEST_F(ZoneActivityTest, AnActivityWhoseRequirementIsUnmetOrMissingIsNeverLive) {
    LogCapture log;
    ZoneActivityGroup* group = Group({"Splash", "Shut", "Loose", ""}, 1, 5);
    // The range would allow up to four, but only a0 is eligible, so the count is capped at one
    // whatever the seed.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        Random::Seed(seed);
        group->Init(NewRecord());
        EXPECT_EQ(Live(group), std::set<std::string>{"a0"});
    }
    EXPECT_EQ(log.Count("has no RequirementFlag in its Info; it is never available"), 1u);
    EXPECT_EQ(log.Count("has no Info; it is never available"), 1u);
}

TEST_F(ZoneActivityTest, AnAuthoredRangeWithoutAWholeNumberInItStillHasItsMinimum) {
    // With a minimum of 2, an exclusive maximum of 2 or 0 leaves no count in the range, and the
    // minimum wins.
    for (int beyond : {2, 0}) {
        ZoneActivityGroup* group = Group({"Splash", "Splash", "Splash"}, 2, beyond);
        group->Init(NewRecord());
        EXPECT_EQ(Live(group).size(), 2u) << "maximum " << beyond;
        Object::Destroy(group->gameObject());
        Step();
    }
}

TEST_F(ZoneActivityTest, ACompletedActivityStaysUpUntilTheZoneIsBoundAgain) {
    ZoneActivityGroup* group = Group({"Splash"});
    auto record = NewRecord();
    group->Init(record);
    ZoneActivity* activity = group->Activities()[0].Get();
    ASSERT_TRUE(activity->gameObject()->activeSelf());
    activity->SetCompleted(true);
    EXPECT_TRUE(record->Activities[0]->Completed);
    EXPECT_TRUE(activity->gameObject()->activeSelf());
    // The clock has not moved, so nothing rotates; this only brings the object in line with its
    // completed record.
    group->UpdateFromData(*record);
    EXPECT_FALSE(activity->gameObject()->activeSelf());
}

TEST_F(ZoneActivityTest, TheFirstVisitShowsTheTutorialWithResumeOnce) {
    Transition("Hud");
    ZoneActivityGroup* group = Group({"Splash"});
    group->Init(NewRecord());
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    auto* body = player->AddComponent<BoxCollider>();
    ZoneActivity* activity = group->Activities()[0].Get();
    activity->OnTriggerEnter(*body);
    StepSeconds(0.2);
    ASSERT_TRUE(Visible("Tutorial"));
    EXPECT_EQ(driver.Text("UI MANAGER/Canvas/Tutorial/Title"), "Splash Time");
    EXPECT_EQ(driver.Text("UI MANAGER/Canvas/Tutorial/Action/Label"), "Resume");
    // The flag is already set while the tutorial is still up, not when Resume is pressed.
    EXPECT_TRUE(Engine().content().LoadAsset<BoolGameFlag>("SplashSeen")->Value());
    ASSERT_TRUE(driver.PressText("Resume"));
    StepSeconds(1.2);
    ASSERT_FALSE(Visible("Tutorial"));
    activity->OnTriggerEnter(*body);
    // The wait is well past the 0.2 seconds that were enough the first time, so a late tutorial
    // would be caught.
    StepSeconds(1.2);
    EXPECT_FALSE(Visible("Tutorial")) << "shown once per save";
}

}  // namespace
}  // namespace game
