#pragma once

#include "engine/core/Component.h"

namespace game {

/// Receives the animation clips' footstep events, so a clip that calls PlayFootstep finds a
/// receiver; the sounds themselves come from the mover and the feet.
class PlayerAnimationEvents : public engine::Component {
public:
    void PlayFootstep() {}

    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("PlayFootstep", &PlayerAnimationEvents::PlayFootstep);
    }
};

}  // namespace game
