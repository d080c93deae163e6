#pragma once

#include "engine/events/Event.h"
#include "world/character/Character.h"

namespace game {

class BaseMovement;

/// The player's person: announces its mover to the touch controls when it starts, runs the
/// scripted walks of doors, conversations and minigame set-ups, and faces a blocker. Found by
/// type or by the tag "Player".
class Player : public Character {
public:
    /// Raised with the player's mover when the player starts (once per scene load).
    static inline engine::Event<Movement*> RebindMovement;

    /// Starts the mover's scripted walk to the target (a BaseMovement only).
    void MoveTo(engine::Transform* target, bool finishWhenDone);
    /// Ends the walk and brings the controls back.
    void FinishMove();
    /// A scripted walk is under way (the touch controls are hidden).
    bool Walking() const;
    /// Back to the pose of the start, base style, no modifiers.
    void Reset();
    /// Keeps the player facing the transform while it is set.
    void Blocking(engine::Transform* blockTransform);
    /// A hook a minigame calls when the player loots something.
    void Loot() {}

    void Start() override;

    template <class M>
    static void Methods(M& m) {
        Character::Methods(m);
        m("FinishMove", &Player::FinishMove);
        m("Reset", &Player::Reset);
        m("Loot", &Player::Loot);
    }

private:
    BaseMovement* PlayerMover() const;
};

}  // namespace game
