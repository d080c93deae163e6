#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace game {

/// Takes a thrown or fallen item out of play the moment it touches the floor (layer "Ground"):
/// its body stops and its object goes.
class RemoveOnGround : public engine::Component {
public:
    static constexpr const char* kGroundLayer = "Ground";

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_rigidbody", _rigidbody);
    }

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
    int _groundLayer = -1;
};

}  // namespace game
