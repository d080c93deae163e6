#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace game {

/// The call screen's parts: the signal bars filling up and the ringing phone.
class HideAndSeekCallView : public engine::Component {
public:
    static constexpr float kRingTime = 3.0f;
    static constexpr float kRingStrength = 15.0f;
    static constexpr int kRingVibrato = 15;
    static constexpr float kRingRandomness = 20.0f;

    /// How many bar counts the signal shows (one sprite each).
    int Bars() const { return static_cast<int>(_signalStrength.size()); }
    /// Shows the sprite of that many bars (out of range: nothing changes).
    void SetStrength(int bars);
    /// Shakes the phone about the screen's depth axis, fading out.
    void RingPhone();
    int Strength() const { return _strength; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_signal", _signal);
        f("_signalStrength", _signalStrength);
        f("_phone", _phone);
    }

private:
    engine::Ref<engine::Image> _signal;
    std::vector<std::string> _signalStrength;
    engine::Ref<engine::Image> _phone;
    int _strength = -1;
};

}  // namespace game
