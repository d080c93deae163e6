/*
 * Raises the awareness meters around a point and shows the reach as a growing, fading ring.
 * Trigger alerts first and then draws, using one radius for both; AlertAround is static, so it
 * also works without a ring. If no circle transform is set nothing is drawn, but the meters are
 * still alerted.
 */
#include "world/stealth/NoiseEffect.h"

#include "engine/core/Find.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "world/stealth/AwarenessController.h"

#include <glm/geometric.hpp>

namespace game {

ENGINE_COMPONENT(NoiseEffect);

void NoiseEffect::AlertAround(const glm::vec3& position, float radius, float amount) {
    for (AwarenessController* meter : engine::FindObjectsOfType<AwarenessController>()) {
        if (!meter->enabled()) continue;
        if (glm::distance(meter->transform()->position(), position) <= radius) meter->Alert(amount);
    }
}

void NoiseEffect::Trigger(float amount) {
    AlertAround(transform()->position(), _detectionRadius, amount);
    ShowRing();
}

void NoiseEffect::ShowRing() {
    engine::Transform* ring = _detectionCircle.Get();
    if (!ring) return;
    engine::CanvasGroup* group = _detectionGroup.Get();
    // A finished fade leaves the group at zero alpha, so a reused ring would stay invisible
    // without this.
    if (group) group->SetAlpha(1.0f);
    // The ring grows from whatever scale it has; authored rings start at zero.
    engine::Tweening::Scale(ring, _detectionRadius, _detectionAnimateTime)->SetEase(_detectionScaleCurve);
    if (group) engine::Tweening::Fade(group, 0.0f, _detectionAnimateTime)->SetEase(_detectionFadeCurve);
}

}  // namespace game
