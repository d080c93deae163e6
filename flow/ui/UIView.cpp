/*
 * The plain view: Show and Hide switch its object at once, keep the static visible list in step
 * and then raise the matching event, so handlers see the new state. Awake registers before it
 * hides, so the manager already listens to that first hide.
 */
#include "flow/ui/UIView.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/ui/UIManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(UIView);

std::vector<UIView*> UIView::VisibleViews() {
    std::vector<UIView*> out;
    for (const auto& ref : _visibleViews) {
        if (UIView* view = ref.Get()) out.push_back(view);
    }
    return out;
}

bool UIView::InVisibleViews(const UIView* view) {
    return view && std::any_of(_visibleViews.begin(), _visibleViews.end(), [&](const auto& ref) { return ref == view; });
}

void UIView::JoinVisibleViews(UIView* view) {
    // Views of an engine that is gone read as null; drop them on the way.
    std::erase_if(_visibleViews, [](const auto& ref) { return ref.IsNull(); });
    if (!InVisibleViews(view)) _visibleViews.emplace_back(view);
}

void UIView::LeaveVisibleViews(const UIView* view) {
    std::erase_if(_visibleViews, [&](const auto& ref) { return ref.IsNull() || ref == view; });
}

bool UIView::IsVisible() const { return gameObject()->activeSelf(); }

void UIView::Awake() {
    // Without this, UIViewAnimated::IsVisible could be false and its Hide would return before
    // doing anything.
    JoinVisibleViews(this);
    UIManager::RegisterView(_config.Get(), this);
    Hide();
}

void UIView::Show() {
    _ready = true;
    gameObject()->SetActive(true);
    JoinVisibleViews(this);
    OnVisibleEvent();
}

void UIView::Hide() {
    _ready = false;
    gameObject()->SetActive(false);
    LeaveVisibleViews(this);
    OnHiddenEvent();
}

void UIView::SetView() {
    if (UIManager* manager = UIManager::Instance.Get()) manager->TransitionView(this);
}

bool UIView::Active() const {
    UIManager* manager = UIManager::Instance.Get();
    // A null current view is ruled out first, or a view with no config would count as active
    // whenever nothing is current.
    return manager && manager->CurrentView() && manager->CurrentView() == _config.Get();
}

void UIView::OnDestroy() {
    LeaveVisibleViews(this);
    UIManager::UnregisterView(_config.Get());
}

}  // namespace game
