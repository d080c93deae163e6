#pragma once

#include "engine/content/Asset.h"

#include <string>
#include <vector>

namespace game {

/// A pair of scene names joined by a passage; kept for content, no behaviour reads it.
class TransitionPoint : public engine::Asset {
public:
    TransitionPoint() : _scenes(2) {}

    const std::vector<std::string>& Scenes() const { return _scenes; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Scenes", _scenes);
    }

private:
    std::vector<std::string> _scenes;
};

}  // namespace game
