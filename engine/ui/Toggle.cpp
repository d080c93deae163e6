/*
 * Holds an on/off state, shows it through a graphic and keeps it in agreement with an optional
 * group. Clicks and setters meet in Set, which may refuse to switch off, then tells the group, the
 * graphic and the listeners in turn. Enabling registers with the group and disabling leaves it.
 */
#include "engine/ui/Toggle.h"

#include "engine/serialization/Register.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_COMPONENT(Toggle);

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool sendCallback) {
    if (on == _isOn) return;
    ToggleGroup* g = _group.Get();
    // The last toggle on in a group that needs one stays on.
    if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff() && !g->AnyTogglesOnBesides(this)) return;
    // Stored before the group is told, so callbacks of the toggles being switched off already see
    // this one on. Their events come before this toggle's own.
    _isOn = on;
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this, sendCallback);
    ShowGraphic();
    if (sendCallback) onValueChanged.Invoke(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        // Joining while on switches the group's other toggles off.
        if (_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsUsable()) SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = _group.Get()) g->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(this);
}

}  // namespace engine
