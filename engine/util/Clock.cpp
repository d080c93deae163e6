/*
 * Serves wall time from the system clock, or from one shared fake while it is set. The readers go
 * through UtcNow and LocalOffset, so the fake reaches them all. The date helpers work only on the
 * time point they are given.
 */
#include "engine/util/Clock.h"

#include "engine/Log.h"

#include <fmt/format.h>

#include <ctime>
#include <optional>

namespace engine {

using namespace std::chrono;

namespace {

struct Fake {
    Clock::TimePoint utcNow;
    seconds localOffset;
};

std::optional<Fake>& FakeState() {
    static std::optional<Fake> fake;
    return fake;
}

seconds SystemLocalOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        Log::Error("Clock: the local time is unknown; using UTC");
        return seconds(0);
    }
    // This offset includes daylight saving when it is in effect, so it can change during a run.
    return seconds(local.tm_gmtoff);
}

}  // namespace

Clock::TimePoint Clock::UtcNow() {
    if (FakeState()) return FakeState()->utcNow;
    return system_clock::now();
}

Clock::TimePoint Clock::LocalNow() { return UtcNow() + LocalOffset(); }

seconds Clock::LocalOffset() {
    if (FakeState()) return FakeState()->localOffset;
    return SystemLocalOffset();
}

// Floor rounds towards the past, also before 1970: half a second before the epoch gives -1, not 0.
int64_t Clock::UnixSeconds() { return floor<seconds>(UtcNow().time_since_epoch()).count(); }

int64_t Clock::UnixMilliseconds() {
    return floor<milliseconds>(UtcNow().time_since_epoch()).count();
}

void Clock::SetFake(TimePoint utcNow, seconds localOffset) {
    // Replaces a fake already set, both time and offset.
    FakeState() = Fake{utcNow, localOffset};
}

void Clock::Advance(system_clock::duration step) {
    if (!FakeState()) {
        Log::Error("Clock: Advance needs a fake clock (SetFake); the real clock is left alone");
        return;
    }
    // Only the time moves; the local offset stays as SetFake left it.
    FakeState()->utcNow += step;
}

void Clock::ClearFake() { FakeState().reset(); }

// Adding a day after the floor makes the result strictly later: 23:59 on the 5th and 00:00 on the
// 5th both give 00:00 on the 6th.
Clock::TimePoint Clock::NextLocalMidnight(TimePoint local) { return floor<days>(local) + days(1); }

std::string Clock::FormatLocalDate(TimePoint local) {
    year_month_day date(floor<days>(local));
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::string Clock::FormatUtcIso(TimePoint utc) {
    auto day = floor<days>(utc);
    year_month_day date(day);
    // What is left after taking off the day is the time of day, cut to whole milliseconds: 3.0049
    // s prints as 03.004.
    hh_mm_ss<milliseconds> time(floor<milliseconds>(utc - day));
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count(),
                       time.subseconds().count());
}

}  // namespace engine
