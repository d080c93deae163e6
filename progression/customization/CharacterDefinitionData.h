#pragma once

#include <string>
#include <vector>

namespace game {

/// The player's saved look: the ids of the items worn.
struct CharacterDefinitionData {
    std::vector<std::string> equippedItems;

    template <class F>
    void Fields(F& f) {
        f("equippedItems", equippedItems);
    }
};

}  // namespace game
