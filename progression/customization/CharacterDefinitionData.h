#pragma once

#include <string>
#include <vector>

namespace game {

class CharacterDefinition;

/// The player's saved look: the ids of what it wears, options first, then items.
struct CharacterDefinitionData {
    std::vector<std::string> equippedItems;

    /// Rewrites the list from the look's catalogue ids (never the server ids).
    void Update(const CharacterDefinition& look);

    template <class F>
    void Fields(F& f) {
        f("equippedItems", equippedItems);
    }
};

}  // namespace game
