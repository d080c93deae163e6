#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"

#include <vector>

namespace game {

/// A few sounds for one purpose (footsteps, mouth noises), played one at a time so that the
/// same one never comes twice in a row.
class SoundSet : public engine::Asset {
public:
    /// The next pick: none for an empty set, the only sound of a set of one, and otherwise any
    /// sound but the previous pick (the first pick is never the last sound).
    SFXDefinition* GetSoundFromSet();
    const std::vector<engine::AssetRef<SFXDefinition>>& sounds() const { return _sounds; }
    int lastChosenIndex() const { return _lastChosenIndex; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("sounds", _sounds);
    }

private:
    std::vector<engine::AssetRef<SFXDefinition>> _sounds;
    int _lastChosenIndex = -1;
};

}  // namespace game
