#pragma once

#include "engine/core/EngineModule.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {

class GameObject;
class Object;

/// Runs the live tweens once per frame on game time, after LateUpdate. A tween made during a
/// frame before this phase already moves in that frame.
class TweenModule : public EngineModule {
public:
    /// The running engine's tween module, or null.
    static TweenModule* Instance();

    void Add(TweenPtr tween);
    /// Kills the live tweens of a target; returns how many.
    int Kill(const Object* target, bool complete);
    /// Kills the live tweens of a game object and of its components.
    int KillOn(const GameObject* object, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    size_t ActiveCount() const;

    void Tweens(float deltaTime) override;

private:
    template <class Match>
    int KillWhere(Match match, bool complete);

    std::vector<TweenPtr> _tweens;
};

}  // namespace engine
