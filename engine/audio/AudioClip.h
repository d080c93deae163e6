#pragma once

#include "engine/content/Asset.h"

#include <string>

namespace engine {

/// A sound as content describes it: its length, which is what playback times itself by, and
/// optionally a WAV or OGG file (relative to the content root) that the windowed game plays.
/// The length rules even when the file is longer or shorter, so the game behaves the same with
/// or without sound.
class AudioClip : public Asset {
public:
    /// Seconds at pitch 1.
    float length() const { return _length; }
    void SetLength(float seconds);
    /// Relative to the content root; empty when the clip has no file (a tone stands in).
    const std::string& file() const { return _file; }
    void SetFile(std::string file) { _file = std::move(file); }

    void OnLoad() override;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_length", _length);
        f("_file", _file);
    }

private:
    float _length = 1.0f;
    std::string _file;
};

}  // namespace engine
