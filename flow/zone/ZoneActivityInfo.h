#pragma once

#include "engine/content/Asset.h"

#include <string>

namespace game {

/// The shared description of one open-world zone activity.
class ZoneActivityInfo : public engine::Asset {
public:
    /// Shown as the tutorial title and sent to analytics.
    const std::string& DisplayName() const { return _displayName; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("DisplayName", _displayName);
    }

private:
    std::string _displayName;
};

}  // namespace game
