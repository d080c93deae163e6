#include "world/stealth/Detection.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace game {

ENGINE_COMPONENT(Detection);

bool Detection::ScanForStealth() const {
    game::Character* target = _target.Get();
    if (!target || target->gameObject()->IsDestroyPending()) return false;
    glm::vec3 d = target->transform()->position() - transform()->position();
    d.y = 0.0f;
    const float length = glm::length(d);
    if (length > _detectionRadius) return false;
    // On the NPC's own spot there is no direction: it counts as square to the axis.
    const glm::vec3 direction = length > 0.0f ? d / length : glm::vec3(0.0f);
    return glm::dot(direction, transform()->forward()) > std::cos(glm::radians(_detectionAngle / 2.0f));
}

}  // namespace game
