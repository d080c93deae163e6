/*
 * Applies a random turn and scale once, in Awake, to the assigned rect, else to the object's own
 * RectTransform, else to its plain transform.
 */
#include "flow/ui/widgets/RandomRotateAndScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"

namespace game {

ENGINE_COMPONENT(RandomRotateAndScale);

void RandomRotateAndScale::Awake() {
    if (!_rect) _rect = gameObject()->GetComponent<engine::RectTransform>();
    engine::Transform* target = _rect ? _rect->transform() : transform();
    target->Rotate({0.0f, 0.0f, engine::Random::Range(0.0f, 360.0f)});
    // One factor serves all three axes, so proportions hold.
    target->SetLocalScale(glm::vec3(engine::Random::Range(0.9f, 1.1f)));
}

}  // namespace game
