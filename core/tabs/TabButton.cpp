/*
 * Passes pointer events on to the tab group found among the tab's ancestors, which decides what is
 * selected. Without a group, hovering still raises its own event, while clicks and exits do
 * nothing.
 */
#include "core/tabs/TabButton.h"

#include "core/tabs/TabGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Image.h"

namespace qvtools::ui::tabs {

ENGINE_COMPONENT(TabButton);

void TabButton::Start() {
    if (!_background) _background = gameObject()->GetComponent<engine::Image>();
    // The search starts at the parent, so a group on the tab's own object isn't taken.
    engine::Transform* parent = transform()->parent();
    _tabGroup = parent ? parent->gameObject()->GetComponentInParent<TabGroup>() : nullptr;
    TabGroup* group = _tabGroup.Get();
    if (!group) return;  // a tab outside any group is a content fault; nothing to do
    group->Subscribe(this);
    // Subscribed first, so the group already knows this tab when it's selected.
    if (transform()->GetSiblingIndex() == 0) group->OnTabSelected(this);
}

void TabButton::OnPointerEnter(engine::PointerEventData&) {
    if (TabGroup* group = _tabGroup.Get()) group->OnTabEnter(this);
    onTabHovered.Invoke();
}

void TabButton::OnPointerClick(engine::PointerEventData&) {
    if (TabGroup* group = _tabGroup.Get()) group->OnTabSelected(this);
}

void TabButton::OnPointerExit(engine::PointerEventData&) {
    if (TabGroup* group = _tabGroup.Get()) group->ResetTabs();
}

}  // namespace qvtools::ui::tabs
