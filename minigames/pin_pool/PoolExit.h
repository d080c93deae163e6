#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/physics/Collider.h"

namespace game {

/// A place at the pool's edge where a scared swimmer climbs out (to the exit spot). Each exit
/// counts once per run toward the distinct exits used, whoever crossed it first.
class PoolExit : public engine::Component {
public:
    /// Distinct exits entered in this run.
    static inline int Exited = 0;

    bool Used = false;
    engine::Transform* ExitTransform() const { return _exitTransform.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_exitTransform", _exitTransform);
    }

private:
    void HandleIntro();

    engine::Ref<engine::Transform> _exitTransform;
    engine::Subscription _introSubscription;
};

}  // namespace game
