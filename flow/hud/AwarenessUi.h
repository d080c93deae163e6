#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "world/stealth/AwarenessController.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

/// The HUD's meter of a watching NPC: it fades in while the meter is above 0, fills with the
/// meter, shows which sense noticed the player (or the aware picture) and takes the colour
/// authored for the meter's state.
class AwarenessUi : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    struct State {
        AwarenessState state = AwarenessState::UNAWARE;
        engine::Color color = engine::Color::White();

        template <class F>
        void Fields(F& f) {
            f("state", state);
            f("color", color);
        }
    };

    AwarenessController* Awareness() const { return _awareness.Get(); }
    void SetAwareness(AwarenessController* awareness) { _awareness = awareness; }
    /// The entry of the state shown now, or null when none matched.
    const State* CurrentState() const;

    void Start() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_awareness", _awareness);
        f("_canvasGroup", _canvasGroup);
        f("_meter", _meter);
        f("_states", _states);
        f("_icon", _icon);
        f("_eyes", _eyes);
        f("_ears", _ears);
        f("_awareIcon", _awareIcon);
    }

private:
    void UpdateStateEntry();
    void UpdateFade(float meter);
    void FadeTo(float alpha);
    void UpdateIcon(const AwarenessController& awareness);

    engine::Ref<AwarenessController> _awareness;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Image> _meter;
    std::vector<State> _states;
    engine::Ref<engine::Image> _icon;
    std::string _eyes;
    std::string _ears;
    std::string _awareIcon;
    int _currentState = -1;
    std::optional<float> _fadingTo;
};

}  // namespace game
