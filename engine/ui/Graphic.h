#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

/// Base of what a UI draws (images, texts): a colour, and whether it catches pointer hits.
/// A graphic with raycastTarget catches hits inside its rectangle even at colour alpha 0, as
/// invisible hit areas rely on; a canvas group that blocks no raycasts lets hits through.
class Graphic : public Component {
public:
    const Color& color() const { return _color; }
    virtual void SetColor(const Color& color) { _color = color; }
    /// Sets only the colour's alpha.
    void SetAlpha(float alpha);
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    RectTransform* rectTransform() const;
    /// The root canvas it draws under, or null.
    Canvas* canvas() const;

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_color", _color);
        f("_raycastTarget", _raycastTarget);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetAlpha", &Graphic::SetAlpha);
    }

protected:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine
