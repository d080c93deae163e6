/*
 * Hit-tests the UI by flattening the canvases into one list in draw order, then walking it
 * backwards, so the first graphic to pass is the top-most. Activity and raycastTarget are settled
 * while collecting; groups, rectangles and masks are tested per candidate afterwards. The list is
 * rebuilt on each call, so no state is kept between them.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Adds an object's graphics before its children's, which keeps the list bottom first. An inactive
// object drops its whole subtree, a disabled graphic only itself.
void Collect(GameObject* go, std::vector<Graphic*>& out) {
    if (!go->activeInHierarchy()) return;
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (g->isActiveAndEnabled() && g->raycastTarget()) out.push_back(g);
    }
    for (Transform* child : go->transform()->Children()) {
        // A nested canvas that sorts itself takes its hits in its own turn.
        if (auto* nested = child->gameObject()->GetComponent<Canvas>(); nested && nested->isActiveAndEnabled() && nested->overrideSorting())
            continue;
        Collect(child->gameObject(), out);
    }
}

// The walk starts at the object itself, so its own mask clips it too. One enabled mask that misses
// the point is enough to reject.
bool InsideMasks(const GameObject* go, const glm::vec2& point) {
    for (Transform* t = go->transform(); t; t = t->parent()) {
        auto* mask = t->gameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(t->gameObject()->GetComponent<RectTransform>(), point))
            return false;
    }
    return true;
}

}  // namespace

std::vector<Graphic*> UiRaycaster::TargetsInDrawOrder() {
    std::vector<Graphic*> out;
    for (Canvas* canvas : Canvas::RootsInDrawOrder()) Collect(canvas->gameObject(), out);
    return out;
}

std::vector<RaycastResult> UiRaycaster::RaycastAll(const glm::vec2& screenPoint) {
    std::vector<Graphic*> targets = TargetsInDrawOrder();
    std::vector<RaycastResult> hits;
    // The index is signed so that the loop can end at -1, where an empty list also starts.
    for (int i = static_cast<int>(targets.size()) - 1; i >= 0; --i) {
        Graphic* g = targets[static_cast<size_t>(i)];
        GameObject* go = g->gameObject();
        if (!CanvasGroup::BlocksRaycastsInHierarchy(go)) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), screenPoint)) continue;
        if (!InsideMasks(go, screenPoint)) continue;
        hits.push_back({go, g, screenPoint, i});
    }
    return hits;
}

RaycastResult UiRaycaster::Raycast(const glm::vec2& screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? RaycastResult{} : hits.front();
}

}  // namespace engine
