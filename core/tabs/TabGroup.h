#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace qvtools::ui::tabs {

class TabButton;

/// Turns the tab buttons below it into tabs: one selected at a time, tinted idle, hovered or
/// selected, and page i shown exactly while the tab at sibling position i is selected.
class TabGroup : public engine::Component {
public:
    /// Registers a tab (tabs register when they start and are never removed).
    void Subscribe(TabButton* tab);
    void OnTabEnter(TabButton* tab);
    void OnTabExit(TabButton* tab);
    /// Selects a tab; selecting the selected one again deselects and reselects it.
    void OnTabSelected(TabButton* tab);
    /// Tints every tab but the selected one idle.
    void ResetTabs();

    TabButton* SelectedTab() const;
    std::vector<TabButton*> TabButtons() const;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("objectsToSwap", _objectsToSwap);
        f("tabIdle", _tabIdle);
        f("tabHover", _tabHover);
        f("tabSelected", _tabSelected);
    }

private:
    void Tint(TabButton* tab, const engine::Color& color) const;

    std::vector<engine::Ref<TabButton>> _tabButtons;
    std::vector<engine::Ref<engine::GameObject>> _objectsToSwap;
    engine::Ref<TabButton> _selectedTab;
    engine::Color _tabIdle = engine::Color::White();
    engine::Color _tabHover = engine::Color::White();
    engine::Color _tabSelected = engine::Color::White();
};

}  // namespace qvtools::ui::tabs
