#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {


/// Base of the controls a player can use (buttons, toggles, sliders, input fields,
/// dropdowns). A control reacts only while it is interactable itself and every canvas group
/// above it is interactable.
class Selectable : public Component {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Its own flag and every canvas group above it.
    bool IsInteractable() const;
    /// Active, enabled and interactable: what a pointer handler of a control checks.
    bool IsUsable() const { return isActiveAndEnabled() && IsInteractable(); }
    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    RectTransform* rectTransform() const;

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_interactable", _interactable);
        f("_targetGraphic", _targetGraphic);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetInteractable", &Selectable::SetInteractable);
    }

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
};

}  // namespace engine
