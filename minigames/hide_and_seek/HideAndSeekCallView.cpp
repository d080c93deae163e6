#include "minigames/hide_and_seek/HideAndSeekCallView.h"

#include "engine/util/Random.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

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
    engine::Tweening::Kill(t);
    const float phase = engine::Random::Range(0.0f, glm::two_pi<float>());
    auto shake = engine::Tweening::Value(0.0f, 1.0f, kRingTime, [t, phase](float progress) {
        const float swing = std::sin(phase + progress * kRingTime * kRingVibrato * glm::two_pi<float>());
        const float angle = kRingStrength * (1.0f - progress) * swing;
        t->SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 0.0f, 1.0f)));
    });
    shake->SetTarget(t);
}

}  // namespace game
