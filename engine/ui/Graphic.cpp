/*
 * Gives drawn UI components their RectTransform, added in Awake if absent, and the canvas found
 * through it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetAlpha(float alpha) {
    Color c = _color;
    c.a = alpha;
    // Goes through the virtual SetColor so overrides notice alpha changes too.
    SetColor(c);
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

}  // namespace engine
