/*
 * Offers itself to the interaction manager a frame after Start and, when pressed, plays its
 * animation, ring, particle and sound before scaring what is in range. Trigger enter and exit keep
 * the target list that Action walks. Each entry pairs the scare interface with a reference to its
 * component, so a dead target is noticed before its pointer is used.
 */
#include "world/interaction/Shout.h"

#include "core/audio/AudioManager.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(Shout);

void Shout::Awake() {
    InteractionBehaviour::Awake();
    _animator = gameObject()->GetComponentInParent<engine::Animator>();
}

void Shout::Start() { StartRoutine(OfferNextFrame()); }

engine::Routine Shout::OfferNextFrame() {
    // The offer is made once and not repeated, so a manager has to exist by the time this wait
    // ends.
    co_await engine::Wait::Frame();
    AddInteraction();
}

void Shout::Update() {
    // The timer stops once it has passed the cooldown length. A timer equal to the length still
    // counts as on cooldown, which is how a new shout starts.
    if (OnCooldown()) HandleCooldown();
}

void Shout::OnDestroy() { RemoveInteraction(); }

Shout::Listed Shout::ScareOf(engine::GameObject& object) {
    for (const auto& component : object.Components()) {
        // The first scareable component stands for the whole object; further ones on it are not
        // listed.
        if (auto* scare = dynamic_cast<IScare*>(component.get())) return {scare, component.get()};
    }
    return {};
}

void Shout::OnTriggerEnter(engine::Collider& other) {
    Listed found = ScareOf(*other.gameObject());
    if (!found.target) return;
    // The owner must be alive as well, because a new target can occupy the address of a dead one.
    const bool listed = std::any_of(_targetsInRange.begin(), _targetsInRange.end(),
                                    [&](const Listed& l) { return l.target == found.target && l.owner; });
    if (!listed) _targetsInRange.push_back(found);
}

void Shout::OnTriggerExit(engine::Collider& other) {
    Listed found = ScareOf(*other.gameObject());
    if (!found.target) return;
    // Dead entries are swept out here too; elsewhere they are only skipped.
    std::erase_if(_targetsInRange, [&](const Listed& l) { return l.target == found.target || !l.owner; });
}

std::vector<IScare*> Shout::TargetsInRange() const {
    std::vector<IScare*> targets;
    for (const Listed& l : _targetsInRange) {
        if (l.owner) targets.push_back(l.target);
    }
    return targets;
}

void Shout::Action() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(kActionTrigger);
    PlayRing();
    if (_particle) StartRoutine(ShowParticle());
    if (_shoutSFX) {
        if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(_shoutSFX.Get(), 1.0f);
    }
    StartCooldown();
    // A scared thing may leave the volume (or go) while the shout walks the list.
    for (IScare* target : TargetsInRange()) {
        // The loop walks a copy, so each target is checked against the current list. If scaring A
        // takes B off the list, B is passed over and C is still scared.
        const bool stillListed = std::any_of(_targetsInRange.begin(), _targetsInRange.end(),
                                             [&](const Listed& l) { return l.target == target && l.owner; });
        if (stillListed) target->Scare(transform());
    }
}

void Shout::PlayRing() {
    engine::RectTransform* ring = _shoutUI.Get();
    if (!ring) return;
    // Size and opacity are reset because an earlier shout leaves the ring full-grown and faded
    // out.
    ring->SetSizeDelta({0.0f, 0.0f});
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (group) group->SetAlpha(1.0f);
    ring->gameObject()->SetActive(true);
    // A radius of 3 grows the ring to 6 by 6.
    const float diameter = 2.0f * _radius;
    // The fade starts only after the growth ends, and the group may be gone by then, so the
    // callback holds a reference and tests it.
    engine::Ref<engine::CanvasGroup> fading = group;
    engine::Tweening::Size(ring, {diameter, diameter}, kRingGrowSeconds)->OnComplete([fading] {
        if (engine::CanvasGroup* g = fading.Get()) engine::Tweening::Fade(g, 0.0f, kRingFadeSeconds);
    });
}

engine::Routine Shout::ShowParticle() {
    // The effect may be destroyed during the wait, hence the second test before it is switched
    // off.
    engine::Ref<engine::GameObject> particle = _particle;
    if (particle) particle->SetActive(true);
    co_await engine::Wait::Seconds(kParticleSeconds);
    if (particle) particle->SetActive(false);
}

}  // namespace game
