/*
 * Visits target practice through its city door, plays one run and checks that the printed score,
 * the saved flags and the logged analytics events agree. The score is cut out of the captured
 * output and brought into the form the save uses, and the events are counted from the log file
 * once the launch has returned.
 */
#include "RestartFixture.h"

#include "engine/services/EventLog.h"
#include "flow/minigame/MinigameManager.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace app {
namespace {

class TargetPracticeScriptTest : public apptest::RestartTest {
protected:
    /// The analytics events of events.jsonl that report this minigame's run with the action.
    static int RunEvents(const std::string& action) {
        // The log holds one JSON object per line. Parsing without exceptions turns a malformed
        // line into a discarded value, which is not an object and is skipped like the entries of
        // other services.
        std::ifstream events(engine::EventLog::FilePath());
        int found = 0;
        for (std::string line; std::getline(events, line);) {
            nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (!entry.is_object() || entry.value("service", "") != "analytics" || !entry.contains("params")) continue;
            const nlohmann::json& params = entry["params"];
            if (params.value("section", "") == "target practice" && params.value("interaction", "") == "mini game " + action) ++found;
        }
        return found;
    }
};

TEST_F(TargetPracticeScriptTest, AVisitFromTheCityDoorPlaysARunAndComesBackOutOfTheDoor) {
    bool inMinigameAtQuit = true;
    AtQuit([&] { inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance); });
    testing::internal::CaptureStdout();
    const int code = Launch("CityZone", "target_practice_run.txt");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    const size_t at = out.find("FinalScore \"");
    ASSERT_NE(at, std::string::npos) << out;
    // The searched text is 12 characters long including its opening quote, so the score runs from
    // there to the next quote. A printed "1,250" becomes 1250 once the commas are erased, matching
    // the plain digits of the flag.
    std::string finalScore = out.substr(at + 12, out.find('"', at + 12) - (at + 12));
    std::erase(finalScore, ',');
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    EXPECT_NE(out.find("Player (-20.00, 0.00, 10.00)\n", at), std::string::npos) << "out of the door it went in by: " << out;
    Flags flags = SavedFlags();
    EXPECT_EQ(flags["TargetPracticePlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["TargetPracticeHighScore"], finalScore) << "the quit save holds the run's score as the best";
    EXPECT_EQ(RunEvents("start"), 1);
    EXPECT_EQ(RunEvents("complete"), 1);
}

}  // namespace
}  // namespace app
