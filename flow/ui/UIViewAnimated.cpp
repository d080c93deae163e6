/*
 * Shows and hides a view through an animator bool and a canvas group, each in a routine that
 * replaces the one before. Leaving takes several steps: Hide marks the view as exiting, Update
 * turns the bool off once enough element events have been counted, and HideRoutine waits for
 * "Init" before it reports hidden. Build and UnBuild start the elements and feed that count.
 */
#include "flow/ui/UIViewAnimated.h"

#include "engine/Log.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/ui/UIElement.h"

#include <cmath>

namespace game {

ENGINE_COMPONENT(UIViewAnimated);

namespace {
constexpr float kFadeSeconds = 0.25f;
}  // namespace

bool UIViewAnimated::IsVisible() const {
    engine::CanvasGroup* group = _canvasGroup.Get();
    bool shown = group && group->interactable() && group->alpha() > 0.0f && Ready();
    // During a hide or a fade the group is not interactable, so the first test fails; the visible
    // list keeps the view counted as visible until the exit is done.
    return shown || InVisibleViews(this);
}

void UIViewAnimated::Awake() {
    _animator = gameObject()->GetComponent<engine::Animator>();
    _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!_animator || !_canvasGroup)
        engine::Log::Error("The animated view '{}' needs an Animator and a CanvasGroup on its object", gameObject()->Path());
    _elements.clear();
    for (UIElement* element : gameObject()->GetComponentsInChildren<UIElement>(true)) _elements.emplace_back(element);
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Read before UIView::Awake, whose hide turns both off. ShowRoutine puts these values
        // back.
        _shouldBlockRaycasts = group->blocksRaycasts();
        _shouldBeInteractable = group->interactable();
    }
    _elementEventCount = 0;
    _entering = _exiting = false;
    if (DebugLog()) engine::Log::Info("{} elements found", _elements.size());
    UIView::Awake();
}

// A hide stopped here never raises OnHidden, so the manager has to take the config off its hiding
// list itself when it shows or fades the view. The tween is killed too, or it would go on changing
// the alpha under the new show or hide.
void UIViewAnimated::StopRunning() {
    if (_showRoutine.IsRunning()) StopRoutine(_showRoutine);
    if (_hideRoutine.IsRunning()) StopRoutine(_hideRoutine);
    if (engine::CanvasGroup* group = _canvasGroup.Get()) engine::Tweening::Kill(group);
}

bool UIViewAnimated::Settled(const char* state) const {
    engine::Animator* animator = _animator.Get();
    // With no animator each state counts as reached, so HideRoutine cannot wait forever.
    return !animator || animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

void UIViewAnimated::Untouchable() {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
}

void UIViewAnimated::Show() {
    StopRunning();
    _faded = false;
    _exiting = false;  // a cancelled hide must not turn "Show" off under the new show
    _showRoutine = StartRoutine(ShowRoutine());
}

engine::Routine UIViewAnimated::ShowRoutine() {
    if (DebugLog()) engine::Log::Info("Showing {}", gameObject()->name());
    OnBeginShow.Raise();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        // An alpha close to the fade amount means the view comes back from a fade and is eased up.
        // With a fade amount of 0.5, an alpha of 0.505 rises over 0.25 s, while 0 after a hide
        // jumps straight to 1.
        if (std::fabs(group->alpha() - _fadeAmount) <= 0.01f) {
            engine::Tweening::Fade(group, 1.0f, kFadeSeconds);
        } else {
            group->SetAlpha(1.0f);
        }
    }
    _elementEventCount = 0;
    gameObject()->SetActive(true);
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(ShowBool, true);
    _entering = true;
    auto settling = [this] {
        engine::Animator* animator = _animator.Get();
        // A view without an animator does not wait and reports visible at once.
        if (!animator) return false;
        engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        return state.length > state.normalizedTime && animator->IsInTransition(0);
    };
    while (settling()) co_await engine::Wait::Frame();
    JoinVisibleViews(this);
    SetReady(true);
    OnVisibleEvent();
    // A view faded while it was still showing stays untouchable.
    if (engine::CanvasGroup* group = _canvasGroup.Get(); group && !_faded) {
        group->SetBlocksRaycasts(_shouldBlockRaycasts);
        group->SetInteractable(_shouldBeInteractable);
    }
}

void UIViewAnimated::Hide() {
    if (DebugLog()) engine::Log::Info("Hiding {}", gameObject()->name());
    // A view still on its way in counts as showing, so it can be hidden again.
    if (!IsVisible() && !_showRoutine.IsRunning()) return;
    StopRunning();
    OnBeginHide.Raise();
    SetReady(false);
    Untouchable();
    _elementEventCount = 0;
    _exiting = true;
    _hideRoutine = StartRoutine(HideRoutine());
}

// The view stays on the visible list until "Init" is reached. Its object is not switched off;
// alpha 0 is what hides it.
engine::Routine UIViewAnimated::HideRoutine() {
    while (!Settled("Init")) co_await engine::Wait::Frame();
    LeaveVisibleViews(this);
    OnHiddenEvent();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
}

void UIViewAnimated::Fade() {
    if (!IsVisible()) Show();
    // Set after Show, which clears it. The kill below likewise ends the rise to full alpha that
    // the show may have begun.
    _faded = true;
    if (DebugLog()) engine::Log::Info("Fading {}", gameObject()->name());
    Untouchable();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        engine::Tweening::Kill(group);
        engine::Tweening::Fade(group, _fadeAmount, kFadeSeconds);
    }
}

void UIViewAnimated::Update() {
    if (_entering && Settled("Idle")) _entering = false;
    // At least: an element that finishes both an entry and an exit since the hide counts twice.
    if (_exiting && _elementEventCount >= static_cast<int>(_elements.size())) {
        _exiting = false;
        if (engine::Animator* animator = _animator.Get()) animator->SetBool(ShowBool, false);
    }
}

// After a disable, the next Build or UnBuild makes new records and subscribes again.
void UIViewAnimated::OnDisable() { _elementHooks.clear(); }

UIViewAnimated::ElementHooks& UIViewAnimated::HooksOf(UIElement& element) {
    for (ElementHooks& hooks : _elementHooks) {
        if (hooks.element.Get() == &element) return hooks;
    }
    return _elementHooks.emplace_back(ElementHooks{&element, {}, {}});
}

void UIViewAnimated::Count(engine::Subscription& hook, engine::Event<>& event) {
    // A second subscription would count one transition twice, and the view would never hide.
    if (!hook.IsActive()) hook = event.Subscribe(this, [this] { RegisterElement(); });
}

// Finished entries are counted as well, but Hide sets the count back to zero, so only events after
// that help to let the view out.
void UIViewAnimated::Build() {
    for (const auto& ref : _elements) {
        if (UIElement* element = ref.Get()) {
            Count(HooksOf(*element).in, element->OnTransitionInComplete);
            element->Show();
        }
    }
}

void UIViewAnimated::UnBuild() {
    for (const auto& ref : _elements) {
        if (UIElement* element = ref.Get()) {
            ElementHooks& hooks = HooksOf(*element);
            // Hooked here too, so an entry still under way is counted even if Build did not
            // subscribe to it.
            Count(hooks.in, element->OnTransitionInComplete);
            Count(hooks.out, element->OnTransitionOutComplete);
            element->Hide();
        }
    }
}

void UIViewAnimated::RegisterElement() {
    ++_elementEventCount;
    if (DebugLog()) engine::Log::Info("Register Element {}", _elementEventCount);
}

}  // namespace game
