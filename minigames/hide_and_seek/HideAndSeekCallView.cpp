#include "minigames/hide_and_seek/HideAndSeekCallView.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"

namespace game {

ENGINE_COMPONENT(HideAndSeekCallView);

void HideAndSeekCallView::SetStrength(int bars) {
    if (bars < 0 || bars >= Bars()) return;
    _strength = bars;
    if (engine::Image* signal = _signal.Get()) signal->SetSprite(_signalStrength[bars]);
}

void HideAndSeekCallView::RingPhone() {
    engine::Image* phone = _phone.Get();
    if (!phone) return;
    engine::Transform* t = phone->transform();
    // Finished rather than dropped: a shake ends where it began, so rings never leave it tilted.
    engine::Tweening::Complete(t);
    engine::Tweening::ShakeRotation(t, {0.0f, 0.0f, kRingStrength}, kRingTime, kRingVibrato, kRingRandomness);
}

}  // namespace game
