#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Toggle;

/// Toggles of which at most one is on; unless switching off is allowed, exactly one is once
/// the group has started.
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }

    /// Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const;
    bool AnyTogglesOnBesides(const Toggle* toggle) const;
    void SetAllTogglesOff(bool sendCallback = true);
    /// Without switch-off, turns the first toggle on when none is, and all but one off.
    void EnsureValidState();

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_allowSwitchOff", _allowSwitchOff);
    }

private:
    std::vector<Toggle*> Toggles() const;

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
