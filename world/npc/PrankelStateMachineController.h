#pragma once

#include "core/statemachine/StateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "world/character/Character.h"
#include "world/character/Player.h"
#include "world/npc/IStateMachineController.h"

#include <memory>

namespace game {

/// Base of the NPC controllers the minigames drive: the running minigame (re)builds a
/// controller's machine with Init when its intro ends and ticks it every gameplay frame.
/// Minigame code sets the one-shot ShouldTrigger through Trigger to make the NPC act.
class PrankelStateMachineController : public engine::Component, public IStateMachineController {
public:
    game::Character* Character() const { return _character.Get(); }
    game::Player* Player() const { return _player.Get(); }
    bool ShouldTrigger = false;

    /// Builds a fresh machine (so a replay starts anew).
    void Init() override = 0;
    /// Ticks the machine once it has a state.
    void Tick() override;
    /// Logs "Trigger" and sets ShouldTrigger.
    virtual void Trigger();
    /// The machine the last Init built, or none before the first.
    qvtools::statemachine::StateMachine* StateMachine() const { return _stateMachine.get(); }

    /// Finds the NPC's own person and the scene's player.
    void Awake() override;

    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Trigger", &PrankelStateMachineController::Trigger);
    }

protected:
    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;

private:
    engine::Ref<game::Character> _character;
    engine::Ref<game::Player> _player;
};

}  // namespace game
