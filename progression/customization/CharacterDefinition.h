#pragma once

#include "core/audio/SoundSet.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"

namespace game {

/// One authored look of a person, with the mouth noises that go with it.
class CharacterDefinition : public engine::Asset {
public:
    /// Played when the person laughs, or none.
    SoundSet* LaughSounds() const { return _laughSounds.Get(); }
    /// Played when the person starts talking, or none.
    SoundSet* DialogueSounds() const { return _dialogueSounds.Get(); }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("LaughSounds", _laughSounds);
        f("DialogueSounds", _dialogueSounds);
    }

private:
    engine::AssetRef<SoundSet> _laughSounds;
    engine::AssetRef<SoundSet> _dialogueSounds;
};

}  // namespace game
