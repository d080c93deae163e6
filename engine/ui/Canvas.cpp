/*
 * Keeps one shared list of the enabled canvases, fits root screen-space ones to the screen and
 * sorts them for drawing. The setters that affect size end in ApplyScreen, which derives position,
 * scale and size from the screen and writes them to the RectTransform. ForceUpdateCanvases repeats
 * this for the live list and then runs pending layout. RootsInDrawOrder reads the same list, so a
 * disabled canvas is absent from the draw order.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/serialization/Register.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(Canvas);

namespace {

// The list holds raw pointers, so each OnEnable must be matched by an OnDisable before the canvas
// goes away.
std::vector<Canvas*>& LiveList() {
    static std::vector<Canvas*> live;
    return live;
}

// Where an object sits in the loaded scenes' trees: scene, then sibling indices from the root.
std::vector<int> TreePosition(const GameObject* go) {
    // Built from leaf to root, then reversed. Child 0 of root 2 in the second loaded scene pushes
    // 0, 2, 1 and yields {1, 2, 0}. Its parent's {1, 2} is a prefix of that and compares lower, so
    // ancestors sort below their descendants.
    std::vector<int> path;
    for (Transform* t = go->transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    auto scenes = SceneManager::Instance().LoadedScenes();
    auto it = std::find(scenes.begin(), scenes.end(), go->scene());
    path.push_back(static_cast<int>(it - scenes.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    ApplyScreen();
}

void Canvas::SetReferenceResolution(const glm::vec2& resolution) {
    _referenceResolution = resolution;
    ApplyScreen();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    _matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
    ApplyScreen();
}

void Canvas::SetScaleFactor(float factor) {
    // Zero and negative factors become 1, because ApplyScreen divides the screen size by the
    // scale.
    _scaleFactor = factor > 0.0f ? factor : 1.0f;
    ApplyScreen();
}

float Canvas::scaleFactor() const {
    if (_renderMode == RenderMode::WorldSpace) return 1.0f;
    // A reference resolution needs both sides positive; otherwise the ratios below would have no
    // usable logarithm.
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f) return _scaleFactor;
    float logWidth = std::log2(static_cast<float>(Screen::width) / _referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(Screen::height) / _referenceResolution.y);
    // With width ratio 4, height ratio 1 and match 0.5, the logs are 2 and 0, the blend is 1 and
    // the factor is 2; a plain average would give 2.5.
    return std::exp2(logWidth + (logHeight - logWidth) * _matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    }
    return true;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        // Keeps overwriting on the way up, so the topmost enabled canvas wins; disabled ones are
        // passed over.
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    }
    return root;
}

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Canvas::ApplyScreen() {
    // World-space and nested canvases keep the rectangle they were given.
    if (!isScreenSpace() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float scale = scaleFactor();
    glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    Transform* t = transform();
    // The canvas covers the screen whatever its parent does.
    glm::vec3 centre(screen * 0.5f, 0.0f);
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != glm::quat(1, 0, 0, 0)) t->SetRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 parentScale = t->parent() ? t->parent()->lossyScale() : glm::vec3(1.0f);
    // Divides out the parent's scale so the world scale equals the factor: scale 2 under a parent
    // scaled by 4 needs a local scale of 0.5.
    glm::vec3 local(scale / parentScale.x, scale / parentScale.y, scale / parentScale.z);
    if (t->localScale() != local) t->SetLocalScale(local);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // With both anchors on one point the size delta is the size itself. A 1920x1080 screen at
    // scale 2 gives 960x540 units.
    rt->SetSizeDelta(screen / scale);
    rt->Sync();
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    LiveList().push_back(this);
    ApplyScreen();
}

void Canvas::OnDisable() { std::erase(LiveList(), this); }

const std::vector<Canvas*>& Canvas::Live() { return LiveList(); }

std::vector<Canvas*> Canvas::RootsInDrawOrder() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> position;
    };
    std::vector<Entry> roots;
    for (Canvas* c : LiveList()) {
        // Tree positions are worked out once per canvas here, not again for each comparison in the
        // sort.
        if (c->drawsOnItsOwn()) roots.push_back({c, TreePosition(c->gameObject())});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Entry& a, const Entry& b) {
        // The root's mode decides, since a nested canvas that overrides sorting still lives in its
        // root's space. World-space canvases go first and so end up underneath.
        const bool aScreen = a.canvas->rootCanvas()->isScreenSpace(), bScreen = b.canvas->rootCanvas()->isScreenSpace();
        if (aScreen != bScreen) return !aScreen;
        if (a.canvas->_sortingOrder != b.canvas->_sortingOrder) return a.canvas->_sortingOrder < b.canvas->_sortingOrder;
        return a.position < b.position;
    });
    std::vector<Canvas*> out;
    for (auto& e : roots) out.push_back(e.canvas);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    // Works on a copy made of Refs, so changes to the live list do not disturb the loop and a
    // canvas that is gone is skipped.
    std::vector<Ref<Canvas>> canvases(LiveList().begin(), LiveList().end());
    for (auto& ref : canvases) {
        if (Canvas* c = ref.Get()) c->ApplyScreen();
    }
    // Layout comes last because it depends on the rectangles set above.
    LayoutRebuilder::RebuildPending();
}

}  // namespace engine
