#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

/// Alpha, interactability and raycast blocking of a whole UI subtree. Alpha multiplies down
/// the tree; interactable and blocksRaycasts are AND-ed down it. A group that ignores parent
/// groups stops the walk at itself. Only enabled groups on active objects count.
class CanvasGroup final : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    /// The product of the alphas of the groups on the object and above it.
    static float EffectiveAlpha(const GameObject* object);
    /// Every group on the object and above it is interactable.
    static bool InteractableInHierarchy(const GameObject* object);
    /// Every group on the object and above it blocks raycasts.
    static bool BlocksRaycastsInHierarchy(const GameObject* object);

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_alpha", _alpha);
        f("_interactable", _interactable);
        f("_blocksRaycasts", _blocksRaycasts);
        f("_ignoreParentGroups", _ignoreParentGroups);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetAlpha", &CanvasGroup::SetAlpha);
        m("SetInteractable", &CanvasGroup::SetInteractable);
        m("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
    }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
