/*
 * Checks the event log file that the local analytics and engagement backends write, one JSON
 * object per line. Tests call the services or EventLog directly, then read the file back and
 * compare its lines as text or parsed JSON. The backends are shared through static instances and
 * the clock can be faked, so the fixture resets both after each test, and a temporary data
 * directory holds the file. Some calls come from other threads, which must be joined before the
 * file or captured variables are read.
 */
#include "engine/Log.h"
#include "engine/services/EventLog.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalEngagementService.h"
#include "engine/util/Clock.h"
#include "support/ServiceDoubles.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

using namespace engine;

namespace {

// A file that cannot be opened gives an empty list, so a test can use that to show nothing was
// written.
std::vector<std::string> Lines() {
    std::ifstream in(EventLog::FilePath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class EventLogTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the backends are released while the
    // temporary directory still exists.
    void TearDown() override {
        AnalyticsService::SetInstance(nullptr);
        EngagementService::SetInstance(nullptr);
        Clock::ClearFake();
    }
    testsupport::TempDataDirectory _data;
};

TEST_F(EventLogTest, LocalBackendsWriteOneLinePerCall) {
    // A fixed time makes the "time" field the same on each line, so whole lines can be compared as
    // text.
    Clock::SetFake(Clock::TimePoint(std::chrono::milliseconds(1700000000123)), std::chrono::seconds(0));
    auto& analytics = AnalyticsService::Instance();
    auto& engagement = EngagementService::Instance();
    // The parameters are deliberately out of alphabetical order: the expected line keeps them as
    // passed, not sorted.
    analytics.LogEvent("pageview_event", {{"page_name", "app|us|travel"}, {"zone", "hq"}, {"app_name", "a"}});
    engagement.ChangeUser("98500190-d23c-b04f-d696-3f7d28e17f72");
    engagement.SetCustomAttribute("Coin total", 5);
    engagement.SetCustomAttribute("Zone Unlocked Park", "Yes");
    // Values keep their JSON type, and this float is written as 0.1, not with the extra digits it
    // would gain as a double.
    engagement.SetCustomAttribute("Ratio", 0.1f);
    engagement.SetCustomAttribute("Signed", true);
    // No amount is passed, and the line records a value of 1.
    engagement.IncrementCustomAttribute("Time spent in game");
    engagement.LogCustomEvent("Minigame Played");

    const std::string head = R"({"time":1700000000123,)";
    const std::vector<std::string> expected = {
        head + R"("service":"analytics","call":"logEvent","name":"pageview_event","params":{"page_name":"app|us|travel","zone":"hq","app_name":"a"}})",
        head + R"("service":"engagement","call":"changeUser","user":"98500190-d23c-b04f-d696-3f7d28e17f72"})",
        head + R"("service":"engagement","call":"setCustomAttribute","attribute":"Coin total","value":5})",
        head + R"("service":"engagement","call":"setCustomAttribute","attribute":"Zone Unlocked Park","value":"Yes"})",
        head + R"("service":"engagement","call":"setCustomAttribute","attribute":"Ratio","value":0.1})",
        head + R"("service":"engagement","call":"setCustomAttribute","attribute":"Signed","value":true})",
        head + R"("service":"engagement","call":"incrementCustomAttribute","attribute":"Time spent in game","value":1})",
        head + R"("service":"engagement","call":"logCustomEvent","name":"Minigame Played"})",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(EventLogTest, AnEventTheGameLogsItselfStaysOutOfTheInfoLogAndGoesToTheFile) {
    LogCapture log;
    AnalyticsService::Instance().LogEvent("pageview_event", {{"page_name", "travel"}});
    AnalyticsService::Instance().SetCollectionEnabled(true);
    EXPECT_FALSE(log.Contains("logEvent", spdlog::level::info));
    EXPECT_TRUE(log.Contains("Analytics (local): setCollectionEnabled", spdlog::level::info)) << "other calls say what they got";
    // Both calls reach the file, although only one of them appears in the info log.
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_NE(Lines()[0].find(R"("call":"logEvent","name":"pageview_event")"), std::string::npos);
}

TEST_F(EventLogTest, TheReadinessCheckAnswersFromAWorkerThread) {
    AnalyticsService::SetInstance(std::make_shared<LocalAnalyticsService>());
    std::thread::id answeredOn;
    // Starts as a value the check should not give, so the test fails if the callback never sets
    // it.
    DependencyStatus status = DependencyStatus::UnavailableOther;
    AnalyticsService::Instance().CheckDependencies([&](DependencyStatus s) {
        answeredOn = std::this_thread::get_id();
        status = s;
        AnalyticsService::Instance().SetCollectionEnabled(true);
        AnalyticsService::Instance().LogEvent(AnalyticsService::kScreenViewEvent,
                                              {{AnalyticsService::kScreenNameParameter, "startup"}});
    });
    // The callback writes to locals of this test by reference, so they may be read only after this
    // join.
    AnalyticsService::SetInstance(nullptr);  // joins the worker

    // A default thread id stands for no thread, so this fails if the callback never ran; the next
    // line rules out a call made directly on the test's own thread.
    EXPECT_NE(answeredOn, std::thread::id());
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(status, DependencyStatus::Available);
    std::vector<std::string> calls;
    for (const auto& line : Lines()) calls.push_back(nlohmann::json::parse(line).at("call"));
    // The check's own line must come before the two that its callback adds.
    EXPECT_EQ(calls, (std::vector<std::string>{"checkDependencies", "setCollectionEnabled", "logEvent"}));
}

TEST_F(EventLogTest, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 4, kEach = 250;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                // Names such as "3-249" are unique over all 4 * 250 = 1000 writes, and the padding
                // makes each line over 300 characters long, giving writes from different threads
                // more room to mix if they were not kept apart.
                EventLog::Append("analytics", "logEvent",
                                 {{"name", std::to_string(t) + "-" + std::to_string(i)}, {"pad", std::string(300, 'x')}});
            }
        });
    }
    for (auto& writer : writers) writer.join();

    std::set<std::string> names;
    // A line broken by another thread would make parse throw, and a lost one would leave the set
    // short of 1000.
    for (const auto& line : Lines()) names.insert(nlohmann::json::parse(line).at("name").get<std::string>());
    EXPECT_EQ(names.size(), size_t{kThreads * kEach});
}

TEST_F(EventLogTest, PushDeliveriesAreRecordedThenRaised) {
    auto engagement = std::make_shared<testsupport::RecordingEngagement>();
    testsupport::UseBackend<EngagementService> use(engagement);
    std::vector<std::string> received;
    auto subscription = EngagementService::Instance().pushReceived.Subscribe([&](const std::string& m) { received.push_back(m); });
    const std::string message = R"({"title":"Hi","body":"Come back"})";
    EngagementService::Instance().ReceivePush(message);

    EXPECT_EQ(received, std::vector<std::string>{message});
    ASSERT_EQ(engagement->Calls().size(), 1u);
    EXPECT_EQ(engagement->Calls()[0].call, "pushReceived");
    // The push text is stored as a plain string, not as a nested object, so its quotes are escaped
    // again.
    EXPECT_EQ(engagement->Calls()[0].fields.dump(), R"({"message":"{\"title\":\"Hi\",\"body\":\"Come back\"}"})");
    // A JSON object is flattened into "key: value" pairs for reading, and text that is not JSON is
    // passed through unchanged.
    EXPECT_EQ(EngagementService::PushRecordText(message), "title: Hi, body: Come back");
    EXPECT_EQ(EngagementService::PushRecordText("plain text"), "plain text");
    EXPECT_TRUE(Lines().empty()) << "a test double writes nothing";
}

}  // namespace
