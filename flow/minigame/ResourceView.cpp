/*
 * Draws the active resource as a row of dots and keeps it in step through events rather than
 * polling. A static event announces which resource is active; the view then listens to that
 * resource's own change and refusal events. Activation rebuilds the whole row, while a change only
 * swaps sprites and punches the dots that differ.
 */
#include "flow/minigame/ResourceView.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"

namespace game {

ENGINE_COMPONENT(ResourceView);

namespace {

constexpr float kDotPunch = 1.1f;
constexpr float kDotPunchSeconds = 0.2f;
constexpr float kWarningPunch = 1.2f;
constexpr float kWarningPunchSeconds = 0.25f;

void Punch(engine::Transform* target, float amount, float seconds) {
    engine::Tweening::PunchScaleBackTo(target, glm::vec3(amount), seconds, glm::vec3(1.0f));
}

}  // namespace

void ResourceView::OnEnable() {
    _set = Resource::Set.Subscribe(this, [this](Resource* resource) { Activated(resource); });
}

// The shown resource's events stay heard: only the activation is given up.
void ResourceView::OnDisable() { _set.Reset(); }

std::vector<engine::Image*> ResourceView::Dots() const {
    std::vector<engine::Image*> out;
    for (const auto& ref : _dots) out.push_back(ref.Get());
    return out;
}

// Dots fill from the left: with Current() at 2, indexes 0 and 1 are full and index 2 is empty.
// Without a resource every dot is empty.
const std::string& ResourceView::SpriteFor(size_t index) const {
    Resource* resource = _currentResource.Get();
    return resource && static_cast<int>(index) < resource->Current() ? _fullSprite : _emptySprite;
}

void ResourceView::Activated(Resource* resource) {
    // The previous resource's events are dropped first, so it can no longer redraw a view that
    // shows another one.
    _changed.Reset();
    _notEnough.Reset();
    _currentResource = resource;
    if (!resource) return;
    _changed = resource->Changed.Subscribe(this, [this] { ResourceChanged(); });
    _notEnough = resource->NotEnough.Subscribe(this, [this] { ResourceRefused(); });
    // A previous resource may have had more steps, so the row is hidden before the needed dots are
    // shown again.
    for (const auto& dot : _dots) {
        if (engine::Image* image = dot.Get()) image->gameObject()->SetActive(false);
    }
    if (engine::Text* label = _label.Get()) label->SetText(resource->Name());
    for (int i = 0; i < resource->Max(); ++i) {
        const size_t index = static_cast<size_t>(i);
        if (index >= _dots.size()) {
            engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_dotTemplate, _dotsContainer.Get());
            // A failed instantiation still adds a null entry, which keeps positions in the list
            // equal to dot indexes.
            _dots.emplace_back(made ? made->GetComponentInChildren<engine::Image>(true) : nullptr);
        }
        if (engine::Image* image = _dots[index].Get()) {
            image->gameObject()->SetActive(true);
            image->SetSprite(SpriteFor(index));
        }
    }
    if (engine::GameObject* warning = _warningFlag.Get()) warning->SetActive(resource->Current() == 0);
}

void ResourceView::ResourceChanged() {
    Resource* resource = _currentResource.Get();
    if (!resource) return;
    for (size_t i = 0; i < _dots.size(); ++i) {
        engine::Image* image = _dots[i].Get();
        if (!image) continue;
        const std::string before = image->sprite();
        image->SetSprite(SpriteFor(i));
        // A punch still under way may have left the dot enlarged, so the next one starts from
        // normal size.
        image->transform()->SetLocalScale(glm::vec3(1.0f));
        if (image->sprite() != before) Punch(image->transform(), kDotPunch, kDotPunchSeconds);
    }
    if (engine::GameObject* warning = _warningFlag.Get()) warning->SetActive(resource->Current() == 0);
}

void ResourceView::ResourceRefused() {
    engine::GameObject* warning = _warningFlag.Get();
    if (!warning) return;
    // A use can be refused while some of the resource is left and the marker is hidden; it then
    // stays up until the next change or activation.
    if (!warning->activeSelf()) warning->SetActive(true);
    Punch(warning->transform(), kWarningPunch, kWarningPunchSeconds);
}

}  // namespace game
