#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routines/Routine.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

class Mole;

/// A mole's puddle: it rides under its mole, is left on the lawn where the mole pees, grows
/// with the stain (its trigger and its flat visual) and, once its time is up, goes back under
/// its mole, hidden, for the next one. Hidden, it shrinks to nothing; its next use sets it under
/// the mole at full size before leaving it there.
class MoleObstacle : public engine::Component {
public:
    bool TimerStarted() const { return _timerStarted; }
    Mole* Owner() const { return _mole.Get(); }
    engine::SphereCollider* Collider() const { return _sphereCollider.Get(); }
    engine::Transform* Visual() const { return _rectTransform.Get(); }

    /// Turns the visual to a random heading, remembers the mole and leaves the puddle where it
    /// lies, under the mole at its own size.
    void Set(Mole* mole);
    /// The trigger's radius and the visual's width and depth (twice the radius).
    void Scale(float radius);
    /// The puddle stays `_duration` seconds, then is hidden and given back to its mole (or
    /// destroyed, for one that starts by itself); a running wait starts over.
    void StartTimer();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_duration", _duration);
        f("_sphereCollider", _sphereCollider);
        f("_rectTransform", _rectTransform);
        f("_initOnSpawn", _initOnSpawn);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("StartTimer", &MoleObstacle::StartTimer);
    }

private:
    engine::Routine TimerRoutine();
    void End();

    float _duration = 5.0f;
    engine::Ref<engine::SphereCollider> _sphereCollider;
    engine::Ref<engine::Transform> _rectTransform;
    bool _initOnSpawn = false;
    engine::Routine _timer;
    engine::Ref<Mole> _mole;
    bool _timerStarted = false;
    /// How the visual is laid flat, under the random heading.
    glm::quat _visualRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
