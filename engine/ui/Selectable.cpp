/*
 * Gives controls their shared setup and interactable test: Awake adds a missing RectTransform and
 * falls back to the object's own Graphic, keeping a target graphic that was already assigned.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::InteractableInHierarchy(gameObject()); }

RectTransform* Selectable::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Selectable::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
    if (!_targetGraphic) _targetGraphic = gameObject()->GetComponent<Graphic>();
}

}  // namespace engine
