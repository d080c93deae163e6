/*
 * Finds the sibling index just behind the bag's front: a front at index 3 gives 2, and no front
 * gives 0.
 */
#include "minigames/in_the_bag/GolfBagUi.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(GolfBagUi);

void GolfBagUi::Awake() { _rectTransform = gameObject()->GetComponent<engine::RectTransform>(); }

int GolfBagUi::BehindFrontIndex() const {
    engine::RectTransform* front = _outterBag.Get();
    return front ? front->transform()->GetSiblingIndex() - 1 : 0;
}

}  // namespace game
