#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/utils/InitialTransform.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <optional>

namespace engine {
class Animator;
}

namespace game {

class BaseMovement;

/// A watchful character guarding a spot where the player must sneak in to place something.
/// Within its range it notices a player who is not sneaking (or before the condition holds):
/// the spot hides, it reacts once per scene load and keeps facing the player. A sneaking
/// player, once the condition holds, finds the spot offered. The placed props show once the
/// objective flag is true.
class PlaceQuest : public engine::Component {
public:
    static constexpr const char* kReactTrigger = "React";

    bool Detected() const { return _detected; }
    /// Turns the component back to the rotation it had as its scene started.
    void Reset();

    void Start() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_player", _player);
        f("_placeTrigger", _placeTrigger);
        f("_detectRange", _detectRange);
        f("_condition", _condition);
        f("_animator", _animator);
        f("_objective", _objective);
        f("_wig", _wig);
        f("_tobbinsMower", _tobbinsMower);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Reset", &PlaceQuest::Reset);
    }

private:
    bool ConditionHolds() const;
    bool PlayerSneaks() const;
    void Notice(const glm::vec3& playerAt);
    void ShowPlaced(bool shown);

    engine::Ref<BaseMovement> _player;
    engine::Ref<engine::GameObject> _placeTrigger;
    float _detectRange = 0.0f;
    engine::AssetRef<BoolGameFlag> _condition;
    engine::Ref<engine::Animator> _animator;
    engine::AssetRef<BoolGameFlag> _objective;
    engine::Ref<engine::GameObject> _wig;
    engine::Ref<engine::GameObject> _tobbinsMower;
    std::optional<InitialTransform> _initialTransform;
    bool _detected = false;
};

}  // namespace game
