#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

/// Wall time for the game. Tests replace it with a fake that moves only when told to.
/// Main thread only, like the rest of the frame state.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    /// UTC now plus the local offset: a time point whose calendar fields read as the local
    /// wall time.
    static TimePoint LocalNow();
    /// The local offset from UTC now in effect (east positive), as the C library reports it.
    static std::chrono::seconds LocalOffset();
    static int64_t UnixSeconds();
    static int64_t UnixMilliseconds();

    /// From now on the clock reads utcNow and localOffset until Advance or ClearFake.
    static void SetFake(TimePoint utcNow, std::chrono::seconds localOffset);
    /// Moves the fake clock on; an error without a fake.
    static void Advance(std::chrono::system_clock::duration step);
    static void ClearFake();

    /// The first local midnight after a local time point (one from LocalNow); at midnight
    /// itself, the next one.
    static TimePoint NextLocalMidnight(TimePoint local);
    /// "yyyy-MM-dd" of a local time point (one from LocalNow).
    static std::string FormatLocalDate(TimePoint local);
    /// "yyyy-MM-ddTHH:mm:ss.fffZ" of a UTC time point.
    static std::string FormatUtcIso(TimePoint utc);
};

}  // namespace engine
