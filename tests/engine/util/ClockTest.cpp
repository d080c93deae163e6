/*
 * Pins down a clock that can be swapped for a fake: reading, advancing and clearing it, the local
 * offset, and the date and ISO text forms. The fake is state shared by the whole process, so the
 * fixture clears it after each test. A second fixture changes the TZ variable to check the offset
 * taken from the system.
 */
#include "engine/util/Clock.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

Clock::TimePoint At(year_month_day date, system_clock::duration timeOfDay = {}) {
    return sys_days(date) + timeOfDay;
}

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::ClearFake(); }
};

TEST_F(ClockTest, TheFakeReadsWhatWasSet) {
    auto utc = At(2024y / March / 10, 22h + 30min + 15s + 250ms);
    Clock::SetFake(utc, 2h);
    EXPECT_EQ(Clock::UtcNow(), utc);
    EXPECT_EQ(Clock::LocalOffset(), 2h);
    EXPECT_EQ(Clock::LocalNow(), utc + 2h);
    EXPECT_EQ(Clock::UnixSeconds(), 1710109815);
    EXPECT_EQ(Clock::UnixMilliseconds(), 1710109815250);
}

TEST_F(ClockTest, AdvanceMovesTheFakeOnly) {
    auto utc = At(2024y / March / 10);
    Clock::SetFake(utc, -5h);
    Clock::Advance(1500ms);
    Clock::Advance(1min);
    // 1500 ms and 1 min add up to 61,500 ms, so advances accumulate; the -5 h offset stays as it
    // was set.
    EXPECT_EQ(Clock::UtcNow(), utc + 61500ms);
    EXPECT_EQ(Clock::LocalNow(), utc + 61500ms - 5h);
}

TEST_F(ClockTest, AdvanceWithoutAFakeIsAnError) {
    LogCapture log;
    Clock::Advance(1h);
    EXPECT_TRUE(log.Contains("Advance needs a fake clock", spdlog::level::err));
    // With no fake set, UtcNow must lie between two direct readings of the system clock. An
    // advance of an hour that took effect would break the upper bound.
    auto before = system_clock::now();
    auto now = Clock::UtcNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, system_clock::now());
}

TEST_F(ClockTest, ClearFakeGoesBackToTheSystemClock) {
    Clock::SetFake(At(2001y / January / 1), 0s);
    Clock::ClearFake();
    auto before = system_clock::now();
    auto now = Clock::UtcNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, system_clock::now());
}

TEST_F(ClockTest, LocalDateFollowsTheOffsetAcrossMidnight) {
    // 22:30 plus 2 h is 00:30 on the 11th; below, 03:00 minus 5 h is 22:00 on the last day of the
    // previous year.
    Clock::SetFake(At(2024y / March / 10, 22h + 30min), 2h);
    EXPECT_EQ(Clock::FormatLocalDate(Clock::LocalNow()), "2024-03-11");
    Clock::SetFake(At(2024y / January / 1, 3h), -5h);
    EXPECT_EQ(Clock::FormatLocalDate(Clock::LocalNow()), "2023-12-31");
    EXPECT_EQ(Clock::FormatLocalDate(Clock::UtcNow()), "2024-01-01");
}

TEST_F(ClockTest, FormatsUtcIsoWithMilliseconds) {
    struct Case {
        Clock::TimePoint time;
        const char* text;
    };
    // Fractions below a millisecond are cut, not rounded: 999 us prints as .000. One millisecond
    // before the epoch must borrow from the second, giving 23:59:59.999 and not a negative
    // fraction.
    const Case cases[] = {
        {At(2024y / February / 29, 23h + 59min + 59s + 123ms), "2024-02-29T23:59:59.123Z"},
        {At(2024y / February / 29, 1s + 999us), "2024-02-29T00:00:01.000Z"},
        {At(1970y / January / 1), "1970-01-01T00:00:00.000Z"},
        {At(1970y / January / 1) - 1ms, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::FormatUtcIso(c.time), c.text);
}

/// Switches the C library's time zone for one test.
class ClockZoneTest : public ClockTest {
protected:
    void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        // The C library rereads TZ here; changing the variable alone need not affect its
        // conversions.
        tzset();
    }
    void TearDown() override {
        if (_savedZone) {
            setenv("TZ", _savedZone->c_str(), 1);
        } else {
            // An unset TZ differs from an empty one, so it is removed again and not set to "".
            unsetenv("TZ");
        }
        tzset();
        // This override replaces the base TearDown, which therefore has to be called by hand to
        // clear the fake.
        ClockTest::TearDown();
    }

private:
    // Read while the fixture is constructed, before a test can call SetZone, and copied because
    // setenv may invalidate the pointer from getenv.
    std::optional<std::string> _savedZone =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(ClockZoneTest, LocalOffsetComesFromTheCLibrary) {
    // POSIX zone strings count west as positive; the offset counts east as positive.
    SetZone("XST-3");
    EXPECT_EQ(Clock::LocalOffset(), 3h);
    SetZone("YST5");
    EXPECT_EQ(Clock::LocalOffset(), -5h);
    SetZone("UTC0");
    EXPECT_EQ(Clock::LocalOffset(), 0s);
}

}  // namespace
TEST_F(ClockTest, TheNextLocalMidnightIsTheStartOfTheNextLocalDay) {
    const auto day = sys_days(2024y / March / 10);
    // The argument is already local time, so the result is a local day boundary and no offset is
    // applied.
    EXPECT_EQ(Clock::NextLocalMidnight(day + 22h + 30min + 15s), day + 24h);
    EXPECT_EQ(Clock::NextLocalMidnight(day + 23h + 59min + 59s), day + 24h);
    // At midnight itself the day has just begun: the next one is a whole day away.
    EXPECT_EQ(Clock::NextLocalMidnight(day), day + 24h);
}

}  // namespace engine
