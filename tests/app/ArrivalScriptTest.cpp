/*
 * Launches the game in the city from two kinds of stored state and checks that both arrival flags
 * end up saved as true. Each case clears the preferences, writes an earlier save if it has one,
 * runs the script and reads the saved records back.
 */
#include "RestartFixture.h"

#include "engine/Log.h"

#include <string>

namespace app {
namespace {

/// The game started straight in the city, where the player stands in the arrival area that
/// marks the intro seen and the quests on.
class ArrivalScriptTest : public apptest::RestartTest {
protected:
    // A flag with no saved record is absent from the result, so the comparison fails instead of
    // taking it for false.
    static Flags SavedArrivalFlags() {
        Flags found;
        for (const auto& record : Saved().GameFlagDatas) {
            if (record->name == "IntroSeen" || record->name == "QuestsEnabled") found[record->name] = record->value;
        }
        return found;
    }
};

TEST_F(ArrivalScriptTest, StandingInTheArrivalAreaWhileTheSaveLoadsCountsAndTheZoneScreenComesUp) {
    const struct {
        const char* name;
        Flags earlier;
    } cases[] = {
        {"a fresh save", {}},
        {"a save that never reached the city", {{"IntroSeen", "False"}, {"QuestsEnabled", "False"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Preferences::Reload();
        // Without this the second case would start from what the first one saved.
        engine::Preferences::DeleteAll();
        if (!c.earlier.empty()) SaveFromAnEarlierStay(c.earlier);
        engine::Preferences::Save();
        // Created before the launch so that messages logged during loading are captured.
        engine::LogCapture log;
        ASSERT_EQ(Launch("CityZone", "arrival.txt"), 0) << "the script expects the zone's screen";
        EXPECT_EQ(SavedArrivalFlags(), (Flags{{"IntroSeen", "True"}, {"QuestsEnabled", "True"}}))
            << "the stored values do not undo the arrival";
        EXPECT_FALSE(log.Contains("before its saved record was bound"));
    }
}

}  // namespace
}  // namespace app
