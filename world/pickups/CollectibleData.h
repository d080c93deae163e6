#pragma once

#include <string>

namespace game {

/// The saved record of one persistent pickup.
struct CollectibleData {
    /// The pickup's key when the record was made; the match key.
    std::string Key;
    /// The pickup object's name when the record was made (for reading the save only).
    std::string Name;
    bool Collected = false;

    template <class F>
    void Fields(F& f) {
        f("Key", Key);
        f("Name", Name);
        f("Collected", Collected);
    }
};

}  // namespace game
