/*
 * Tells a ball which greens it is on, through trigger enter and exit, and finds its own hole in
 * Awake so the ball can face it.
 */
#include "flow/kits/golf/GolfGreen.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/kits/golf/GolfBall.h"
#include "flow/kits/golf/GolfHole.h"

namespace game {

ENGINE_COMPONENT(GolfGreen);

void GolfGreen::Awake() {
    _hole = gameObject()->GetComponentInChildren<GolfHole>(true);
    _collider = gameObject()->GetComponent<engine::Collider>();
}

void GolfGreen::OnTriggerEnter(engine::Collider& other) {
    // The ball must sit on the collider's own object; unlike GolfHole, this does not search the
    // parents.
    if (GolfBall* ball = other.gameObject()->GetComponent<GolfBall>()) ball->EnterGreen(this);
}

void GolfGreen::OnTriggerExit(engine::Collider& other) {
    if (GolfBall* ball = other.gameObject()->GetComponent<GolfBall>()) ball->LeaveGreen(this);
}

}  // namespace game
