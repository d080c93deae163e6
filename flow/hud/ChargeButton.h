#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <functional>

namespace game {

/// A hold-to-charge HUD button: down, every frame while held, and release, each an authored
/// list; the fill shows the bound progress, and it greys out while the bound test says it may
/// not be used. Lifting the finger always ends the hold.
class ChargeButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::AuthoredEvent<> OnDown;
    engine::AuthoredEvent<> OnHold;
    engine::AuthoredEvent<> OnRelease;

    /// What the button asks each frame: whether it may be used, and the charge to show.
    void Bind(std::function<bool()> interactable, std::function<float()> currentProgress);
    bool Holding() const { return _hold; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("OnDown", OnDown);
        f("OnHold", OnHold);
        f("OnRelease", OnRelease);
        f("_fillImage", _fillImage);
        f("_canvasGroup", _canvasGroup);
    }

private:
    bool Interactable() const { return _interactable && _interactable(); }

    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _hold = false;
    std::function<bool()> _interactable;
    std::function<float()> _currentProgress;
};

}  // namespace game
