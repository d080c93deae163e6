#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "flow/kits/golf/GolfHole.h"

namespace game {

/// A green: a ball inside its volume is putted rather than driven, toward its hole.
class GolfGreen : public engine::Component {
public:
    GolfHole* Hole() const { return _hole.Get(); }
    engine::Collider* Collider() const { return _collider.Get(); }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<GolfHole> _hole;
    engine::Ref<engine::Collider> _collider;
};

}  // namespace game
