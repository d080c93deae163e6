/*
 * Gathers requests for new layouts and carries them out in batches. MarkLayoutForRebuild climbs
 * from a changed rectangle to the outermost one its layout depends on and queues that root.
 * RebuildPending first polls the live groups for changed children, then takes the queue and
 * rebuilds each root in four passes. The queue and the rebuild counter are shared by all calls.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::vector<Ref<RectTransform>>& Pending() {
    static std::vector<Ref<RectTransform>> pending;
    return pending;
}

int g_rebuilding = 0;

// Disabled components and those about to be destroyed do not count, so a switched-off group
// neither places children nor links them to its parents.
template <class I>
std::vector<I*> Enabled(const RectTransform* rect) {
    std::vector<I*> out;
    for (const auto& c : rect->gameObject()->Components()) {
        if (auto* i = dynamic_cast<I*>(c.get()); i && c->isActiveAndEnabled() && !c->IsDestroyPending()) out.push_back(i);
    }
    return out;
}

bool ValidLayoutGroup(const RectTransform* rect) { return rect && !Enabled<ILayoutGroup>(rect).empty(); }
bool ValidController(const RectTransform* rect) { return rect && !Enabled<ILayoutController>(rect).empty(); }

RectTransform* ChildRect(Transform* child) { return child->gameObject()->GetComponent<RectTransform>(); }

template <class Action>
void Calculate(RectTransform* rect, Action action) {
    if (!rect) return;
    auto elements = Enabled<ILayoutElement>(rect);
    // A subtree without layout elements has nothing to ask; deeper controllers are roots of their own.
    if (elements.empty() && !ValidLayoutGroup(rect)) return;
    // Children go first because a group's totals are built from the sizes its children report.
    for (Transform* child : rect->transform()->Children()) Calculate(ChildRect(child), action);
    for (ILayoutElement* e : elements) action(*e);
}

template <class Action>
void Control(RectTransform* rect, Action action) {
    if (!rect) return;
    auto controllers = Enabled<ILayoutController>(rect);
    if (controllers.empty()) return;
    // Controllers that size their own rectangle go before those that place the children.
    for (ILayoutController* c : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(c)) action(*c);
    }
    for (ILayoutController* c : controllers) {
        if (!dynamic_cast<ILayoutSelfController*>(c)) action(*c);
    }
    // Children go last because they share out the size their parent has just given them.
    for (Transform* child : rect->transform()->Children()) Control(ChildRect(child), action);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    // Requests made during a rebuild are dropped, so a layout step that changes a rectangle cannot
    // queue the layout it belongs to.
    if (!rect || g_rebuilding) return;
    RectTransform* root = rect;
    // The size of a child can affect every enclosing group, so for a row inside a column the
    // column is queued. The climb stops at the first parent without an enabled layout group.
    while (true) {
        RectTransform* parent = root->parentRect();
        if (!ValidLayoutGroup(parent)) break;
        root = parent;
    }
    // Without an enclosing group or a controller of its own, the rectangle has nothing to be laid
    // out by.
    if (root == rect && !ValidController(root)) return;
    auto& pending = Pending();
    if (std::find(pending.begin(), pending.end(), root) == pending.end()) pending.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    ++g_rebuilding;
    // The order matters: widths are final before heights are asked for, so a height may depend on
    // the width.
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
    --g_rebuilding;
}

void LayoutRebuilder::RebuildPending() {
    // Loops over a copy, so groups joining or leaving the live list do not disturb the iteration.
    // It runs before the queue is taken, so changes found here are handled in this same call.
    for (LayoutGroup* group : std::vector<LayoutGroup*>(LayoutGroup::Live())) {
        if (group->TakeChildrenChanged()) MarkLayoutForRebuild(group->rectTransform());
    }
    auto pending = std::move(Pending());
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly.
    Pending().clear();
    // Parents first, so a nested root is not rebuilt twice with stale sizes.
    auto depth = [](RectTransform* r) {
        int d = 0;
        for (Transform* t = r->transform(); t; t = t->parent()) ++d;
        return d;
    };
    std::vector<RectTransform*> roots;
    for (auto& ref : pending) {
        if (RectTransform* r = ref.Get(); r && r->gameObject()->activeInHierarchy()) roots.push_back(r);
    }
    // The stable sort keeps roots of equal depth in the order they were requested.
    std::stable_sort(roots.begin(), roots.end(), [&](RectTransform* a, RectTransform* b) { return depth(a) < depth(b); });
    // Held as Ref again and checked before each rebuild, since an earlier one may have removed a
    // later root.
    std::vector<Ref<RectTransform>> alive(roots.begin(), roots.end());
    for (auto& ref : alive) {
        if (RectTransform* r = ref.Get()) ForceRebuildLayoutImmediate(r);
    }
}

bool LayoutRebuilder::IsRebuilding() { return g_rebuilding > 0; }

// Discards the queued requests without carrying them out.
void LayoutRebuilder::Reset() { Pending().clear(); }

}  // namespace engine
