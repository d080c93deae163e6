#pragma once

namespace game {

/// One timing meter's settings, held by whoever asks for the meter: how long one sweep of the
/// marker takes, and the widths of the okay zone and of the great zone inside it, in percent
/// of the bar.
struct MeterHit {
    float Speed = 2.0f;
    int OkayPercent = 0;
    int GreatPercent = 0;

    template <class F>
    void Fields(F& f) {
        f("Speed", Speed);
        f("OkayPercent", OkayPercent);
        f("GreatPercent", GreatPercent);
    }
};

}  // namespace game
