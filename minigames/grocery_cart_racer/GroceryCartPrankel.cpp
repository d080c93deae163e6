/*
 * Keeps a figure and two spills out of sight until Activate raises the figure; the end of that
 * rise triggers Spill, which shows one spill and turns the figure to face it.
 */
#include "minigames/grocery_cart_racer/GroceryCartPrankel.h"

#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Random.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

ENGINE_COMPONENT(GroceryCartPrankel);

void GroceryCartPrankel::Start() {
    if (engine::GameObject* left = _leftSpill.Get()) left->SetActive(false);
    if (engine::GameObject* right = _rightSpill.Get()) right->SetActive(false);
    // The drop is relative, while Activate rises to world height 0: a figure placed at 0 waits at
    // -1 and comes back to where it stood.
    if (engine::Transform* prankel = _prankel.Get()) prankel->SetPosition(prankel->position() - glm::vec3(0.0f, 1.0f, 0.0f));
}

void GroceryCartPrankel::Activate() {
    engine::Transform* prankel = _prankel.Get();
    if (!prankel) return;
    const glm::vec3 at = prankel->position();
    // The callback holds a Ref instead of a bare pointer, because the component may be destroyed
    // before the rise ends.
    engine::Tweening::Move(prankel, {at.x, 0.0f, at.z}, kPopSeconds)->OnComplete([self = engine::Ref<GroceryCartPrankel>(this)] {
        if (GroceryCartPrankel* p = self.Get()) p->Spill();
    });
}

void GroceryCartPrankel::Spill() {
    engine::Ref<engine::GameObject> spill = engine::Random::Range(0.0f, 1.0f) > 0.5f ? _rightSpill : _leftSpill;
    engine::GameObject* shown = spill.Get();
    engine::Transform* prankel = _prankel.Get();
    if (!shown || !prankel) return;
    shown->SetActive(true);
    _shown = shown;
    const glm::vec3 to = shown->transform()->position() - prankel->position();
    // A spill at the figure's own position gives no direction to face; it stays shown and the turn
    // is left out.
    if (glm::length(to) < 1e-5f) return;
    const glm::quat from = prankel->rotation();
    const glm::quat facing = glm::quatLookAtLH(glm::normalize(to), glm::vec3(0.0f, 1.0f, 0.0f));
    engine::Ref<engine::Transform> turned = prankel;
    engine::Tweening::Value(0.0f, 1.0f, kLookSeconds, [turned, from, facing](float t) {
        if (engine::Transform* p = turned.Get()) p->SetRotation(glm::slerp(from, facing, t));
    })->SetTarget(prankel);
}

}  // namespace game
