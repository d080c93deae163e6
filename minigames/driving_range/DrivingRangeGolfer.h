#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "flow/kits/runner/IActivate.h"
#include "world/character/Character.h"
#include "world/interaction/IScare.h"

namespace game {

/// A golfer on a range section: it starts its swing when the player reaches its section, and
/// every shout that reaches it scores (in a run), makes it react badly and leaves it alert,
/// turned toward whoever shouted, until its section goes.
class DrivingRangeGolfer : public engine::Component, public IScare, public IActivate {
public:
    static constexpr const char* kActionHold = "Action Hold";
    static constexpr const char* kAction = "Action";

    bool Scared() const { return _scared; }
    engine::Transform* Scarer() const { return _player.Get(); }

    void Activate() override;
    void Scare(engine::Transform* target) override;

    void Awake() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_alert", _alert);
        f("_character", _character);
        f("_scoreTarget", _scoreTarget);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Activate", &DrivingRangeGolfer::Activate);
    }

private:
    engine::Ref<engine::GameObject> _alert;
    engine::Ref<Character> _character;
    engine::Ref<engine::Transform> _scoreTarget;

    bool _scared = false;
    engine::Ref<engine::Transform> _player;
};

}  // namespace game
