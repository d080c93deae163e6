/*
 * Declares a tab that reports pointer input to its group and offers authored events for the
 * outcome. Input goes to the group, while Select and Deselected only raise events.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Image.h"

namespace qvtools::ui::tabs {

// A forward declaration is enough here, as the class holds only a reference to the group.
class TabGroup;

/// One tab of the TabGroup above it: hover tints it, a click selects it. The tab first among
/// its siblings selects itself when it starts.
class TabButton : public engine::Component,
                  public engine::IPointerEnterHandler,
                  public engine::IPointerClickHandler,
                  public engine::IPointerExitHandler {
public:
    engine::AuthoredEvent<> onTabSelected;
    engine::AuthoredEvent<> onTabDeselected;
    // Raised on pointer entry, after the group has been told.
    engine::AuthoredEvent<> onTabHovered;

    engine::Image* Background() const { return _background.Get(); }
    TabGroup* Group() const { return _tabGroup.Get(); }

    // Raises the event without changing the group's selection; a click goes through the group's
    // OnTabSelected.
    void Select() { onTabSelected.Invoke(); }
    void Deselected() { onTabDeselected.Invoke(); }

    void Start() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("background", _background);
        f("tabGroup", _tabGroup);
        f("onTabSelected", onTabSelected);
        f("onTabDeselected", onTabDeselected);
        f("onTabHovered", onTabHovered);
    }

private:
    // If left empty, Start takes the Image on the tab's own object.
    engine::Ref<engine::Image> _background;
    // Start replaces an authored value with the group found above the tab, or null.
    engine::Ref<TabGroup> _tabGroup;
};

}  // namespace qvtools::ui::tabs
