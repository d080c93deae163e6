/*
 * Recolours tab buttons and switches pages as tabs are entered, left and selected. Enter and exit
 * both begin with ResetTabs, which puts back to idle everything except the stored selection. Tabs
 * and pages are held as refs, and ones that no longer resolve are passed over.
 */
#include "core/tabs/TabGroup.h"

#include "core/tabs/TabButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Image.h"

namespace qvtools::ui::tabs {

ENGINE_COMPONENT(TabGroup);

TabButton* TabGroup::SelectedTab() const { return _selectedTab.Get(); }

std::vector<TabButton*> TabGroup::TabButtons() const {
    std::vector<TabButton*> out;
    for (const auto& ref : _tabButtons) {
        if (TabButton* tab = ref.Get()) out.push_back(tab);
    }
    return out;
}

void TabGroup::Tint(TabButton* tab, const engine::Color& color) const {
    if (engine::Image* background = tab ? tab->Background() : nullptr) background->SetColor(color);
}

void TabGroup::Subscribe(TabButton* tab) {
    _tabButtons.emplace_back(tab);
    if (tab && _selectedTab == tab) OnTabSelected(tab);
}

void TabGroup::OnTabEnter(TabButton* tab) {
    ResetTabs();
    if (!_selectedTab || _selectedTab != tab) Tint(tab, _tabHover);
}

void TabGroup::OnTabExit(TabButton*) { ResetTabs(); }

void TabGroup::ResetTabs() {
    for (TabButton* tab : TabButtons()) {
        if (_selectedTab != tab) Tint(tab, _tabIdle);
    }
}

void TabGroup::OnTabSelected(TabButton* tab) {
    if (!tab) return;
    if (TabButton* previous = _selectedTab.Get()) previous->Deselected();
    // Stored before ResetTabs runs, so the previous tab is no longer skipped as selected and goes
    // back to idle.
    _selectedTab = tab;
    tab->Select();
    ResetTabs();
    Tint(tab, _tabSelected);
    // Pages match by position: sibling index 1 with three pages shows page 1 and hides 0 and 2; an
    // index past the list hides them all.
    const int index = tab->transform()->GetSiblingIndex();
    for (size_t k = 0; k < _objectsToSwap.size(); ++k) {
        if (engine::GameObject* page = _objectsToSwap[k].Get()) page->SetActive(static_cast<int>(k) == index);
    }
}

}  // namespace qvtools::ui::tabs
