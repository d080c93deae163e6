#pragma once

#include "core/singletons/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/ui/UIView.h"

namespace game {

/// A spotlight overlay that frames one button of the interface and closes when that button is
/// pressed (the button's own action runs as well).
class TutorialOverlayController : public Singleton<TutorialOverlayController> {
public:
    engine::RectTransform* Container() const { return _container.Get(); }
    engine::RectTransform* Top() const { return _top.Get(); }
    engine::RectTransform* Right() const { return _right.Get(); }
    engine::RectTransform* Bottom() const { return _bottom.Get(); }
    engine::RectTransform* Left() const { return _left.Get(); }

    /// Frames the button and shows the overlay.
    void Mask(engine::Button* button);
    /// Removes the frame and hides the overlay.
    void Hide();

    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("Container", _container);
        f("Top", _top);
        f("Right", _right);
        f("Bottom", _bottom);
        f("Left", _left);
        f("_view", _view);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("Mask", &TutorialOverlayController::MaskByRef);
        m("Hide", &TutorialOverlayController::Hide);
    }

private:
    void MaskByRef(engine::Ref<engine::Button> button) { Mask(button.Get()); }
    void ReleaseButton();

    engine::Ref<engine::RectTransform> _container;
    engine::Ref<engine::RectTransform> _top;
    engine::Ref<engine::RectTransform> _right;
    engine::Ref<engine::RectTransform> _bottom;
    engine::Ref<engine::RectTransform> _left;
    engine::Ref<engine::Button> _currentButton;
    engine::AuthoredEvent<>::ListenerId _hideListener = 0;
    engine::Ref<UIView> _view;
};

}  // namespace game
