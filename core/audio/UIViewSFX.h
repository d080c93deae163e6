#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "flow/ui/UIViewAnimated.h"

#include <array>

namespace game {

/// Sounds for the phases of the animated view on its object: when it begins to show, when it
/// is visible, when it begins to hide and when it is hidden. Each sound is optional.
class UIViewSFX : public engine::Component {
public:
    void OnEnable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("beginShowSFX", _beginShowSFX);
        f("visibleSFX", _visibleSFX);
        f("beginHideSFX", _beginHideSFX);
        f("hiddenSFX", _hiddenSFX);
    }

private:
    static void PlayIfSet(const engine::AssetRef<SFXDefinition>& sound);

    engine::AssetRef<SFXDefinition> _beginShowSFX;
    engine::AssetRef<SFXDefinition> _visibleSFX;
    engine::AssetRef<SFXDefinition> _beginHideSFX;
    engine::AssetRef<SFXDefinition> _hiddenSFX;
    engine::Ref<UIViewAnimated> _uiView;
    std::array<engine::Subscription, 4> _subscriptions;
    bool _subscribed = false;
};

}  // namespace game
