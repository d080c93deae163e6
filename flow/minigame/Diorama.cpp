/*
 * Starts one endless coroutine per assigned character each time the object is enabled; each loop
 * waits at random on its own, which keeps the cast out of step.
 */
#include "flow/minigame/Diorama.h"

#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"

namespace game {

ENGINE_COMPONENT(Diorama);

namespace {

constexpr float kFirstReactionMax = 2.0f;
constexpr int kReactionGapMin = 3;
constexpr int kReactionGapEnd = 6;  // exclusive: 3, 4 or 5 s

}  // namespace

void Diorama::OnEnable() {
    // Loops from an earlier showing would otherwise run beside the new ones and double the
    // reactions.
    StopAllRoutines();
    const std::pair<engine::Ref<Character>*, CharacterReaction> cast[] = {
        {&_pellow, _pellowReaction}, {&_dorrit, _dorritReaction}, {&_tobbin, _tobbinReaction}, {&_player, _playerReaction}};
    for (const auto& [character, reaction] : cast) {
        if (*character) StartRoutine(ReactionLoop(*character, reaction));
    }
}

engine::Routine Diorama::ReactionLoop(engine::Ref<Character> character, CharacterReaction reaction) {
    while (gameObject()->activeSelf()) {
        co_await engine::Wait::Seconds(engine::Random::Range(0.0f, kFirstReactionMax));
        if (Character* c = character.Get()) c->Reaction(reaction);
        // The loop then repeats the opening wait too, so reactions come 3 to 7 s apart.
        co_await engine::Wait::Seconds(engine::Random::Range(kReactionGapMin, kReactionGapEnd));
    }
}

}  // namespace game
