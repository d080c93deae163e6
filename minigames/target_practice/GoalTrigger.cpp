/*
 * Scores a soccer ball that enters the trigger, provided it still gives points.
 */
#include "minigames/target_practice/GoalTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialization/Register.h"
#include "minigames/target_practice/SoccerBall.h"

namespace game {

ENGINE_COMPONENT(GoalTrigger);

void GoalTrigger::OnTriggerEnter(engine::Collider& other) {
    SoccerBall* ball = other.gameObject()->GetComponent<SoccerBall>();
    if (!ball) {
        // The collider may sit on a child object, so the object that holds its rigid body is tried
        // next.
        engine::Rigidbody* body = other.attachedRigidbody();
        ball = body ? body->gameObject()->GetComponent<SoccerBall>() : nullptr;
    }
    if (ball && ball->GivesPoints) ball->Score();
}

}  // namespace game
