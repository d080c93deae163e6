#pragma once

#include "core/audio/SoundSet.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "world/character/MoveType.h"

namespace game {

/// One movement style of a mover (walk, dash, sneak, swim): agent speed and turning, the
/// animator's playback speed while it is current, and its footsteps.
class MovementType : public engine::Asset {
public:
    float Speed() const { return _speed; }
    game::MoveType MoveType() const { return _moveType; }
    float AnimationSpeed() const { return _animationSpeed; }
    float Acceleration() const { return _acceleration; }
    /// Degrees per second.
    float AngularSpeed() const { return _angularSpeed; }
    /// Footstep sounds, or none.
    SoundSet* MoveSFX() const { return _moveSFX.Get(); }
    /// Distance walked between two footstep sounds.
    float MoveSFXDistance() const { return _moveSFXDistance; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_speed", _speed);
        f("_moveType", _moveType);
        f("_animationSpeed", _animationSpeed);
        f("_acceleration", _acceleration);
        f("_angularSpeed", _angularSpeed);
        f("_moveSFX", _moveSFX);
        f("_moveSFXDistance", _moveSFXDistance);
    }

private:
    float _speed = 0.0f;
    game::MoveType _moveType = game::MoveType::Default;
    float _animationSpeed = 1.0f;
    float _acceleration = 20.0f;
    float _angularSpeed = 1200.0f;
    engine::AssetRef<SoundSet> _moveSFX;
    float _moveSFXDistance = 0.5f;
};

}  // namespace game
