#pragma once

#include <string>

namespace game {

/// The saved state of one zone activity in its group's rotation (ZoneActivity::Data).
struct ZoneActivityData {
    /// The activity's unique key.
    std::string Key;
    /// Done (or retired unfinished) in the current rotation.
    bool Completed = false;
    /// Picked as live at the last re-roll.
    bool Active = false;

    template <class F>
    void Fields(F& f) {
        f("Key", Key);
        f("Completed", Completed);
        f("Active", Active);
    }
};

}  // namespace game
