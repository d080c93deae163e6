/*
 * Works out how the canvas groups on an object and above it combine. The three static queries
 * share one upward walk: alpha multiplies through it, while the two flags end it at the first
 * group that says no. Nothing is cached, so a query reflects the current settings, and a null
 * object gives 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(CanvasGroup);

namespace {

// Visits the groups that apply to an object, nearest first; the visitor returns false to stop.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            if (!visit(*g)) return;
            // Acted on only after this loop, so other groups on the same object still count.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableInHierarchy(const GameObject* object) {
    bool all = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Plain assignment is enough, because the walk continues only while the value is true.
        all = g.interactable();
        return all;
    });
    return all;
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const GameObject* object) {
    bool all = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        all = g.blocksRaycasts();
        return all;
    });
    return all;
}

}  // namespace engine
