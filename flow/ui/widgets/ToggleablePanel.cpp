/*
 * Shows and hides a panel through its canvas group and records it in _visiblePanels, which
 * IsVisible scans for a live entry. Show, Hide and OnDestroy first drop null references and this
 * panel's own entry, so repeated Show calls list it once.
 */
#include "flow/ui/widgets/ToggleablePanel.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(ToggleablePanel);

bool ToggleablePanel::IsVisible() {
    return std::any_of(_visiblePanels.begin(), _visiblePanels.end(), [](const auto& ref) { return !ref.IsNull(); });
}

void ToggleablePanel::Awake() {
    _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    // Needs the canvas group fetched above; the panel starts hidden and unlisted.
    Hide();
}

void ToggleablePanel::OnDestroy() {
    std::erase_if(_visiblePanels, [&](const auto& ref) { return ref.IsNull() || ref == this; });
}

void ToggleablePanel::Apply(float alpha, bool touchable) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(alpha);
        // Alpha alone would leave an invisible panel catching touches.
        group->SetInteractable(touchable);
        group->SetBlocksRaycasts(touchable);
    }
}

void ToggleablePanel::Show() {
    std::erase_if(_visiblePanels, [&](const auto& ref) { return ref.IsNull() || ref == this; });
    _visiblePanels.emplace_back(this);
    Apply(1.0f, true);
}

void ToggleablePanel::Hide() {
    std::erase_if(_visiblePanels, [&](const auto& ref) { return ref.IsNull() || ref == this; });
    Apply(0.0f, false);
}

}  // namespace game
