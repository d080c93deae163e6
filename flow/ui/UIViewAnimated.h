#pragma once

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "flow/ui/UIView.h"

#include <vector>

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace game {

class UIElement;

/// A view that fades its canvas group and plays its animator's "Show" bool, and reports itself
/// visible or hidden only once the animator has settled ("Idle" shown, "Init" hidden). Hidden,
/// it stays active at alpha 0 and cannot be touched. A show or hide cancels the one still
/// running, so the last call decides.
class UIViewAnimated : public UIView {
public:
    static constexpr const char* ShowBool = "Show";

    engine::Event<> OnBeginShow;
    engine::Event<> OnBeginHide;

    bool IsVisible() const override;
    void Awake() override;
    void Show() override;
    void Hide() override;
    /// Shows the view if needed, then fades it to the faded alpha; faded, it is visible but
    /// cannot be touched.
    void Fade() override;
    void Update() override;
    void OnDisable() override;

    /// Shows every child element, counting each finished entry.
    void Build();
    /// Hides every child element, counting each finished entry or exit. However often either
    /// is called, each element is counted once per finished transition.
    void UnBuild();
    void RegisterElement();

    int ElementEventCount() const { return _elementEventCount; }

    template <class F>
    void Fields(F& f) {
        UIView::Fields(f);
        f("_fadeAmount", _fadeAmount);
    }
    template <class M>
    static void Methods(M& m) {
        UIView::Methods(m);
        m("Build", &UIViewAnimated::Build);
        m("UnBuild", &UIViewAnimated::UnBuild);
    }

private:
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
    void StopRunning();
    bool Settled(const char* state) const;
    void Untouchable();
    /// The counting subscriptions of one element, at most one per event.
    struct ElementHooks {
        engine::Ref<UIElement> element;
        engine::Subscription in;
        engine::Subscription out;
    };
    ElementHooks& HooksOf(UIElement& element);
    void Count(engine::Subscription& hook, engine::Event<>& event);

    float _fadeAmount = 0.5f;
    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<UIElement>> _elements;
    int _elementEventCount = 0;
    bool _entering = false;
    bool _exiting = false;
    bool _faded = false;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _shouldBlockRaycasts = true;
    bool _shouldBeInteractable = true;
    engine::Routine _showRoutine;
    engine::Routine _hideRoutine;
    std::vector<ElementHooks> _elementHooks;
};

}  // namespace game
