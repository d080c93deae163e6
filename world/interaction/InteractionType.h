#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Color.h"

#include <string>

namespace game {

/// A kind of action-button use (talk, open, travel, hide...): the button's icon and colour,
/// and whether it shows a cooldown.
class InteractionType : public engine::Asset {
public:
    const std::string& InteractionIcon() const { return _interactionIcon; }
    const engine::Color& ButtonColor() const { return _buttonColor; }
    bool HasCooldown() const { return _hasCooldown; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_interactionIcon", _interactionIcon);
        f("_buttonColor", _buttonColor);
        f("_hasCooldown", _hasCooldown);
    }

private:
    std::string _interactionIcon;
    engine::Color _buttonColor = engine::Color::White();
    bool _hasCooldown = false;
};

}  // namespace game
