/*
 * Plays the driving range from its city door and compares three records of the same run: the
 * script's printed output, the saved flags and the event log. The log is read after the launch has
 * ended, while whether a minigame is still loaded has to be sampled at quit.
 */
#include "RestartFixture.h"

#include "engine/services/EventLog.h"
#include "flow/minigame/MinigameManager.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace app {
namespace {

class DrivingRangeScriptTest : public apptest::RestartTest {
protected:
    /// The run's interactions the game reported, in order ("mini game start", ...).
    static std::vector<std::string> RunInteractions() {
        // The log holds one JSON object per line, and reading from the top keeps the reported
        // order.
        std::vector<std::string> seen;
        std::ifstream file(engine::EventLog::FilePath());
        for (std::string line; std::getline(file, line);) {
            nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (entry.value("service", "") != "analytics" || entry.value("name", "") != "interaction_event") continue;
            const nlohmann::json& params = entry["params"];
            const std::string interaction = params.value("interaction", "");
            // rfind with position 0 is a prefix test. The section filter leaves out the same
            // interactions when another minigame reports them.
            if (interaction.rfind("mini game ", 0) == 0 && params.value("section", "") == "driving range") seen.push_back(interaction);
        }
        return seen;
    }
};

TEST_F(DrivingRangeScriptTest, AVisitFromTheCityDoorRunsTheRangeAndComesBackOutOfTheDoor) {
    bool inMinigameAtQuit = true;
    AtQuit([&] { inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance); });
    testing::internal::CaptureStdout();
    const int code = Launch("CityZone", "driving_range_run.txt");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    const size_t at = out.find("FinalScore \"");
    ASSERT_NE(at, std::string::npos) << out;
    // The search text is 12 characters long, so at + 12 is the first character of the score:
    // FinalScore "340" gives 340.
    const std::string finalScore = out.substr(at + 12, out.find('"', at + 12) - (at + 12));
    EXPECT_GT(std::stoi(finalScore), 0) << "the stretches run score";
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    // The search starts at the results, so an earlier dump of the player at this spot cannot
    // satisfy it.
    EXPECT_NE(out.find("Player (-20.00, 0.00, -5.00)\n", at), std::string::npos) << "out of the door it went in by: " << out;
    Flags flags = SavedFlags();
    EXPECT_EQ(flags["DrivingRangePlays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags["DrivingRangeHighScore"], finalScore) << "the quit save holds the run's score as the best";
    // Comparing the whole list also catches a step that is repeated or out of order.
    EXPECT_EQ(RunInteractions(), (std::vector<std::string>{"mini game start", "mini game complete", "mini game done click"}));
}

}  // namespace
}  // namespace app
