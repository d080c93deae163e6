/*
 * Keeps a list of registered toggles and switches the others off when one comes on. Toggles join
 * and leave by themselves as they are enabled and disabled, and report through NotifyToggleOn.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/serialization/Register.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(ToggleGroup);

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& ref : _toggles) {
        if (Toggle* t = ref.Get()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle && std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also drops references that have gone null, so the list does not gather dead entries.
    std::erase_if(_toggles, [&](const Ref<Toggle>& r) { return r.Get() == toggle || r.IsNull(); });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Toggles() returns a copy, so a callback may register or unregister toggles without upsetting
    // this loop.
    for (Toggle* t : Toggles()) {
        if (t == toggle || !t->isOn()) continue;
        // Written directly rather than through Toggle::Set, which could refuse or call back into
        // the group.
        t->_isOn = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

bool ToggleGroup::AnyTogglesOnBesides(const Toggle* toggle) const {
    for (Toggle* t : Toggles()) {
        if (t != toggle && t->isOn()) return true;
    }
    return false;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allow = _allowSwitchOff;
    // Lifted for the loop, because Set would otherwise refuse to switch off the last toggle that
    // is on.
    _allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, sendCallback);
    _allowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState() {
    auto toggles = Toggles();
    if (_allowSwitchOff || toggles.empty()) return;
    auto on = ActiveToggles();
    if (on.empty()) {
        toggles.front()->SetIsOn(true);
    } else if (on.size() > 1) {
        // Keeps the one registered first among those on.
        NotifyToggleOn(on.front());
    }
}

void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace engine
