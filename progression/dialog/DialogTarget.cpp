/*
 * Passes talk and reaction requests on to the Character on the same object, and turns that object
 * toward a point. Awake must run first: it caches the character and records the starting pose.
 * Without a character the animation calls do nothing, while turning still works.
 */
#include "progression/dialog/DialogTarget.h"

#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/util/VectorMath.h"
#include "world/character/Character.h"

namespace game {

ENGINE_COMPONENT(DialogTarget);

void DialogTarget::Awake() {
    _character = gameObject()->GetComponent<game::Character>();
    // Captured before any turning, since this is the rotation a finished visit goes back to.
    _initialTransform.emplace(transform());
}

void DialogTarget::Reaction(CharacterReaction reaction) {
    switch (reaction) {
        case CharacterReaction::Laugh: Laugh(); break;
        case CharacterReaction::ReactPositive: Cheer(); break;
        case CharacterReaction::ReactNegative: BadReaction(); break;
        case CharacterReaction::Talk: break;
    }
}

void DialogTarget::Talk(bool talking) {
    if (game::Character* character = _character.Get()) character->Talk(talking);
}

void DialogTarget::Laugh() {
    if (game::Character* character = _character.Get()) character->Laugh();
}

void DialogTarget::Cheer() {
    if (game::Character* character = _character.Get()) character->Reaction(CharacterReaction::ReactPositive);
}

void DialogTarget::BadReaction() {
    if (game::Character* character = _character.Get()) character->BadReaction();
}

void DialogTarget::RotateTowardsTarget(const glm::vec3& position) {
    engine::Transform* t = transform();
    // Scaling by the frame time keeps the turning speed independent of the frame rate: a 0.02 s
    // frame gives a step of 5 * 0.02 = 0.1 radians.
    t->SetRotation(engine::TurnOnGround(t->rotation(), position - t->position(), kTurnSpeed * engine::Time::deltaTime));
}

}  // namespace game
