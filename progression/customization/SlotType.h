#pragma once

#include "engine/content/Asset.h"

#include <string>

namespace game {

/// A place on the character that catalogue entries fill. Its asset name labels it and matches
/// a rig's material meshes to it.
class SlotType : public engine::Asset {
public:
    /// The slot's picture (a sprite id): slot buttons, colour-group headers.
    const std::string& Icon() const { return _icon; }
    /// Shown for entries of the slot that have no thumbnail of their own.
    const std::string& DefaultThumbnail() const { return _defaultThumbnail; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Icon", _icon);
        f("DefaultThumbnail", _defaultThumbnail);
    }

private:
    std::string _icon;
    std::string _defaultThumbnail;
};

}  // namespace game
