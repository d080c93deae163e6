#pragma once

#include "engine/content/Asset.h"

#include <string>

namespace game {

/// A button skin: a background sprite and an optional border sprite (sprite ids).
class FlexibleButtonType : public engine::Asset {
public:
    const std::string& Background() const { return _background; }
    const std::string& Border() const { return _border; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Background", _background);
        f("Border", _border);
    }

private:
    std::string _background;
    std::string _border;
};

}  // namespace game
