/*
 * Places a frame around one button and listens for its press to close again. Mask and Hide share
 * _currentButton and _hideListener, and both go through ReleaseButton, so at most one button
 * carries the listener at a time.
 */
#include "flow/tutorial/TutorialOverlayController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"

namespace game {

ENGINE_COMPONENT(TutorialOverlayController);

void TutorialOverlayController::ReleaseButton() {
    if (engine::Button* button = _currentButton.Get(); button && _hideListener) button->onClick.RemoveListener(_hideListener);
    // Zero means no listener is attached, which makes a second release do nothing.
    _hideListener = 0;
}

void TutorialOverlayController::Mask(engine::Button* button) {
    if (!button) return;
    // Must come before _currentButton changes, since the stored id belongs to the previous button.
    ReleaseButton();
    _currentButton = button;
    _hideListener = button->onClick.AddListener(this, [this] { Hide(); });
    engine::Rect r = button->rectTransform()->rect();
    const float w = r.width, h = r.height;
    if (engine::RectTransform* container = _container.Get()) {
        engine::Transform* overlay = container->transform()->parent();
        // Sits under the button briefly so that the position is set in the button's own space,
        // then returns to its old parent. A 200 by 80 button gives (100, 40).
        container->transform()->SetParent(button->transform(), false);
        container->transform()->SetLocalPosition({w / 2.0f, h / 2.0f, 0.0f});
        container->transform()->SetParent(overlay, true);
    }
    // Each piece moves half the button's size from the middle: for 200 by 80, top and bottom go to
    // 40 and -40, right and left to 100 and -100.
    if (engine::RectTransform* top = _top.Get()) top->SetAnchoredPosition({0.0f, h / 2.0f});
    if (engine::RectTransform* bottom = _bottom.Get()) bottom->SetAnchoredPosition({0.0f, -h / 2.0f});
    if (engine::RectTransform* right = _right.Get()) right->SetAnchoredPosition({w / 2.0f, 0.0f});
    if (engine::RectTransform* left = _left.Get()) left->SetAnchoredPosition({-w / 2.0f, 0.0f});
    UIManager* manager = UIManager::Instance.Get();
    if (manager && _view) manager->ShowView(_view->GetViewConfig());
}

void TutorialOverlayController::Hide() {
    ReleaseButton();
    UIManager* manager = UIManager::Instance.Get();
    if (manager && _view) manager->HideView(_view->GetViewConfig());
}

void TutorialOverlayController::OnDestroy() {
    StaticInstance::OnDestroy();
    // The listener captures this object, so it must not stay on a button that outlives it.
    ReleaseButton();
}

}  // namespace game
