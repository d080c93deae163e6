/*
 * Plays each listed runner minigame from the city on its script, then checks three separate traces
 * of that one visit: the captured standard output, the flags saved at quit and the analytics lines
 * of the event log. The final score printed in the output ties them together, since the saved high
 * score must equal it. The launch has to come first, because the other checks read what it left
 * behind.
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

/// A runner minigame played by its README script from its city door and back out of it.
struct RunnerVisit {
    const char* scene;
    const char* script;
    /// The analytics "section" of the minigame.
    const char* section;
    /// Where its door lets the player out again, as dump-objects prints it.
    const char* backOut;
};

class RunnerScriptTest : public apptest::RestartTest, public testing::WithParamInterface<RunnerVisit> {
protected:
    /// The run's interactions the game reported, in order ("mini game start", ...).
    static std::vector<std::string> RunInteractions(const std::string& section) {
        std::vector<std::string> seen;
        std::ifstream file(engine::EventLog::FilePath());
        for (std::string line; std::getline(file, line);) {
            nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
            if (entry.value("service", "") != "analytics" || entry.value("name", "") != "interaction_event") continue;
            const nlohmann::json& params = entry["params"];
            const std::string interaction = params.value("interaction", "");
            // A search from position 0 that must match at 0 is a prefix test, so interactions of
            // other kinds are dropped, as are those of another section.
            if (interaction.rfind("mini game ", 0) == 0 && params.value("section", "") == section) seen.push_back(interaction);
        }
        return seen;
    }
};

TEST_P(RunnerScriptTest, AVisitFromTheCityDoorRunsARunAndComesBackOutOfTheDoor) {
    const RunnerVisit& visit = GetParam();
    bool inMinigameAtQuit = true;
    // The instance has to be looked at while the game is still up, hence the hook. The flag starts
    // out true, so a hook that never ran would fail the test.
    AtQuit([&] { inMinigameAtQuit = static_cast<bool>(game::MinigameManager::Instance); });
    testing::internal::CaptureStdout();
    const int code = Launch("CityZone", visit.script);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << out;
    const size_t at = out.find("FinalScore \"");
    ASSERT_NE(at, std::string::npos) << out;
    // The 12 skips FinalScore, the space and the opening quote (10 + 1 + 1), and the text runs to
    // the next quote: FinalScore "1,250" gives 1,250 here and 1250 once the comma is gone.
    std::string finalScore = out.substr(at + 12, out.find('"', at + 12) - (at + 12));
    std::erase(finalScore, ',');  // the results print thousands with a separator
    EXPECT_GT(std::stoi(finalScore), 0) << "the stretches run score";
    EXPECT_FALSE(inMinigameAtQuit) << "Done leads back to the city";
    // Searching from the score onwards keeps a position printed before the results from passing
    // for the one after them.
    EXPECT_NE(out.find(std::string(visit.backOut) + "\n", at), std::string::npos) << "out of the door it went in by: " << out;
    Flags flags = SavedFlags();
    const std::string scene = visit.scene;
    EXPECT_EQ(flags[scene + "Plays"], "1");
    EXPECT_EQ(flags["ChallengesPlayed"], "1");
    EXPECT_EQ(flags[scene + "HighScore"], finalScore) << "the quit save holds the run's score as the best";
    // The whole list is compared, so a repeated, extra or misplaced event fails as well as a
    // missing one.
    EXPECT_EQ(RunInteractions(visit.section), (std::vector<std::string>{"mini game start", "mini game complete", "mini game done click"}));
}

// The scene name becomes the test's suffix. GoogleTest takes only letters, digits and underscores
// there and wants no duplicates, which limits what a new entry may use as its scene.
INSTANTIATE_TEST_SUITE_P(
    Runners, RunnerScriptTest,
    testing::Values(RunnerVisit{"DrivingRange", "driving_range_run.txt", "driving range", "Player (-20.00, 0.00, -5.00)"},
                    RunnerVisit{"GroceryCartRacer", "grocery_cart_racer_run.txt", "grocery cart racer", "Player (-20.00, 0.00, -10.00)"}),
    [](const testing::TestParamInfo<RunnerVisit>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace app
