#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

#include <glm/glm.hpp>

namespace game {

/// Something that makes a noise (a popping balloon, a car door): every awareness meter
/// within its radius jumps by the amount, and a ring grows out to the radius and fades.
class NoiseEffect : public engine::Component {
public:
    void Trigger(float amount);
    float DetectionRadius() const { return _detectionRadius; }

    /// Alerts every active awareness meter within the radius (3D distance, inclusive) of the
    /// position, in scene order. Noise obstacles use it too.
    static void AlertAround(const glm::vec3& position, float radius, float amount);

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_detectionRadius", _detectionRadius);
        f("_detectionCircle", _detectionCircle);
        f("_detectionScaleCurve", _detectionScaleCurve);
        f("_detectionGroup", _detectionGroup);
        f("_detectionFadeCurve", _detectionFadeCurve);
        f("_detectionAnimateTime", _detectionAnimateTime);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Trigger", &NoiseEffect::Trigger);
    }

private:
    void ShowRing();

    float _detectionRadius = 1.0f;
    engine::Ref<engine::Transform> _detectionCircle;
    engine::AnimationCurve _detectionScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Ref<engine::CanvasGroup> _detectionGroup;
    engine::AnimationCurve _detectionFadeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _detectionAnimateTime = 0.5f;
};

}  // namespace game
