#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

/// Gives the button on its object a click sound. Content may wire TriggerButtonSFX itself;
/// otherwise the component adds it to the button's clicks the first time it is enabled.
class ButtonSFX : public engine::Component {
public:
    /// Plays the click sound, when one is set.
    void TriggerButtonSFX();

    void OnEnable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("clickSFX", _clickSFX);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("TriggerButtonSFX", &ButtonSFX::TriggerButtonSFX);
    }

private:
    engine::AssetRef<SFXDefinition> _clickSFX;
    engine::Ref<engine::Button> _button;
    bool _wired = false;
};

}  // namespace game
