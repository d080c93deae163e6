#pragma once

#include <string>

namespace game {

/// The saved ownership record of one catalogue item.
struct CustomizationObjectData {
    /// The item's id; the match key.
    std::string Id;
    std::string Name;
    bool Owned = false;

    template <class F>
    void Fields(F& f) {
        f("Id", Id);
        f("Name", Name);
        f("Owned", Owned);
    }
};

}  // namespace game
