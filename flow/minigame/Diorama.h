#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "progression/customization/CharacterReaction.h"
#include "world/character/Character.h"

namespace game {

/// The results tableau: while its object is shown, each character set on it reacts now and
/// then (after up to 2 s at first, then every 3 to 5 s), each in its own way.
class Diorama : public engine::Component {
public:
    void OnEnable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_pellow", _pellow);
        f("_pellowReaction", _pellowReaction);
        f("_dorrit", _dorrit);
        f("_dorritReaction", _dorritReaction);
        f("_tobbin", _tobbin);
        f("_tobbinReaction", _tobbinReaction);
        f("_player", _player);
        f("_playerReaction", _playerReaction);
    }

private:
    engine::Routine ReactionLoop(engine::Ref<Character> character, CharacterReaction reaction);

    engine::Ref<Character> _pellow;
    CharacterReaction _pellowReaction = CharacterReaction::Laugh;
    engine::Ref<Character> _dorrit;
    CharacterReaction _dorritReaction = CharacterReaction::Laugh;
    engine::Ref<Character> _tobbin;
    CharacterReaction _tobbinReaction = CharacterReaction::Laugh;
    engine::Ref<Character> _player;
    CharacterReaction _playerReaction = CharacterReaction::ReactPositive;
};

}  // namespace game
