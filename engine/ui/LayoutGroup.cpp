/*
 * Supplies what layout groups share: collecting the children, holding the totals per axis, turning
 * padding and alignment into offsets, and writing positions into the child rectangles. The
 * horizontal input step fills the child list that the later steps use, so it has to run first.
 * Enabled groups are also kept in a static list, each with a hash of its children, so that
 * LayoutRebuilder can poll them for changes.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"


namespace engine {

namespace {

std::vector<LayoutGroup*>& LiveList() {
    static std::vector<LayoutGroup*> live;
    return live;
}

bool IgnoresLayout(const GameObject* go) {
    for (LayoutElement* e : go->GetComponents<LayoutElement>()) {
        if (e->isActiveAndEnabled() && e->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace

RectTransform* LayoutGroup::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void LayoutGroup::SetPadding(const RectOffset& padding) {
    if (padding == _padding) return;
    _padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (alignment == _childAlignment) return;
    _childAlignment = alignment;
    SetDirty();
}

// Nothing else fills the list, so an override has to call this before it reads rectChildren().
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    for (Transform* child : transform()->Children()) {
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy() || IgnoresLayout(go)) continue;
        if (auto* rt = go->GetComponent<RectTransform>()) _rectChildren.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

// Reads the anchor as a cell of a 3 by 3 grid, row by row: value 5 gives 5 % 3 = 2, so 1.0 across,
// and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// With 200 available, content of 100 and padding of 10 on each side, the surplus is 80, and
// alignment 0.5 starts the content at 10 + 40 = 50. A negative surplus moves the start the other
// way.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? _padding.horizontal() : _padding.vertical());
    float available = rectTransform()->rect().size()[axis];
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    glm::vec2 delta = child->sizeDelta();
    delta[axis] = size;
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child->SetSizeDelta(delta);
    // Runs last because it reads back the size just stored to find the pivot.
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    float size = child->sizeDelta()[axis];
    glm::vec2 p = child->anchoredPosition();
    // Vertical positions grow upwards, hence the minus signs. At pos 10 with pivot 0.5, a width of
    // 40 gives x = 30 and a height of 20 gives y = -20.
    p[axis] = axis == 0 ? pos + size * child->pivot()[axis] : -pos - size * (1.0f - child->pivot()[axis]);
    child->SetAnchoredPosition(p);
}

void LayoutGroup::SetDirty() {
    if (gameObject()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

const std::vector<LayoutGroup*>& LayoutGroup::Live() { return LiveList(); }

size_t LayoutGroup::ChildrenSignature() const {
    size_t h = 1469598103934665603ull;
    auto mix = [&](size_t v) { h = (h ^ v) * 1099511628211ull; };
    for (Transform* child : transform()->Children()) {
        // Mixing in sequence makes the hash depend on order, so swapping two children changes it
        // as well.
        mix(static_cast<size_t>(child->GetInstanceID()));
        mix(child->gameObject()->activeSelf() ? 1 : 2);
    }
    return h;
}

bool LayoutGroup::TakeChildrenChanged() {
    size_t now = ChildrenSignature();
    if (now == _signature) return false;
    // Storing the new hash makes each change count once.
    _signature = now;
    return true;
}

void LayoutGroup::Awake() {
    // Other methods use the rectangle without a null check, so it must exist from here on.
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void LayoutGroup::OnEnable() {
    LiveList().push_back(this);
    // Taken now so that the children already present are not reported as a change later.
    _signature = ChildrenSignature();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    std::erase(LiveList(), this);
    SetDirty();
}

}  // namespace engine
