#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "progression/rewards/MultiReward.h"

namespace game {

class CharacterDefinition;

/// An outfit achievement of a minigame: its flag goes true once the player's look wears every
/// item of the outfit (each member a customization reward, one item per slot).
struct DressThePart {
    engine::AssetRef<BoolGameFlag> Flag;
    engine::AssetRef<MultiReward> Outfit;

    /// Sets the flag when the look wears the whole outfit; nothing once the flag is true.
    void CheckOutfit(const CharacterDefinition* outfit) const;

    template <class F>
    void Fields(F& f) {
        f("Flag", Flag);
        f("Outfit", Outfit);
    }
};

}  // namespace game
