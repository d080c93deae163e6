#pragma once

namespace game {

/// The player's saved audio switches.
struct AudioData {
    bool MusicEnabled = true;
    bool SfxEnabled = true;
    /// Kept with the record; nothing reads or changes the volumes.
    float MusicVolume = 1.0f;
    float SfxVolume = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("MusicEnabled", MusicEnabled);
        f("SfxEnabled", SfxEnabled);
        f("MusicVolume", MusicVolume);
        f("SfxVolume", SfxVolume);
    }
};

}  // namespace game
