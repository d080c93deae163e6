/*
 * Plays a phone call and turns its rings into alerts for the guards standing in the trigger.
 * Activate starts the sound and effects and, if the player is in the open, the ring routine; that
 * routine waits out each ring, updates the picture and then calls Alert. Seekers is filled and
 * emptied by the trigger and read at each alert, so a guard who walks in mid-call hears only the
 * rings still to finish.
 */
#include "minigames/hide_and_seek/PhoneRingEffect.h"

#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "minigames/hide_and_seek/HideAndSeekNpcController.h"
#include "minigames/hide_and_seek/HidingSpot.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(PhoneRingEffect);

namespace {

constexpr float kFadeIn = 0.3f;
constexpr float kFadeOut = 0.2f;
constexpr float kVfxTime = 3.0f;

}  // namespace

void PhoneRingEffect::Start() {
    if (engine::RectTransform* rect = _ringUiRect.Get()) rect->gameObject()->SetActive(false);
}

void PhoneRingEffect::OnTriggerEnter(engine::Collider& other) {
    auto* seeker = other.gameObject()->GetComponent<HideAndSeekNpcController>();
    if (!seeker) return;
    // A guard listed twice would be alerted twice by one ring.
    bool known = std::any_of(Seekers.begin(), Seekers.end(), [&](const auto& ref) { return ref.Get() == seeker; });
    if (!known) Seekers.emplace_back(seeker);
}

void PhoneRingEffect::OnTriggerExit(engine::Collider& other) {
    auto* seeker = other.gameObject()->GetComponent<HideAndSeekNpcController>();
    if (!seeker) return;
    // Guards destroyed inside the sphere are cleared out here too, along with the one leaving.
    std::erase_if(Seekers, [&](const auto& ref) { return !ref.Get() || ref.Get() == seeker; });
}

engine::Transform* PhoneRingEffect::RingTransform() const {
    engine::RectTransform* rect = _ringUiRect.Get();
    return rect ? rect->transform() : nullptr;
}

void PhoneRingEffect::Activate() {
    const bool open = !HidingSpot::PlayerHidden();
    _lastVolume = open ? 1.0f : kHiddenVolume;
    if (SFXDefinition* ring = _phoneRingSFX.Get()) ring->Play(_lastVolume);
    if (engine::GameObject* vfx = _ringVfx.Get()) vfx->SetActive(true);
    if (engine::CanvasGroup* group = _ringCanvasGroup.Get()) {
        group->gameObject()->SetActive(open);
        group->SetAlpha(0.0f);
        engine::Tweening::Fade(group, 1.0f, kFadeIn);
    }
    if (engine::Transform* ring = RingTransform()) ring->SetLocalScale(glm::vec3(0.0f));
    _rings = 0;
    // A new call replaces a running one; two routines at once would both count rings and alert the
    // guards.
    StopRoutine(_ringRoutine);
    // A call that comes while the player is hidden starts no routine, so it alerts nobody.
    if (open) _ringRoutine = StartRoutine(RingRoutine());
    StopRoutine(_vfxRoutine);
    _vfxRoutine = StartRoutine(VfxOffRoutine());
}

engine::Routine PhoneRingEffect::RingRoutine() {
    // Alerts fall at the end of a ring, at 1, 2 and 3 seconds. A player who hides at 1.5 seconds
    // still causes the alert at 2 and then the call ends, two alerts in all.
    for (int ring = 1; ring <= kRings; ++ring) {
        if (engine::Transform* t = RingTransform()) {
            t->SetLocalScale(glm::vec3(0.0f));
            engine::Tweening::Scale(t, 1.0f, kRingTime);
        }
        co_await engine::Wait::Seconds(kRingTime);
        // A player who has slipped away by now ends the call after this ring, which still counts.
        const bool hidden = HidingSpot::PlayerHidden();
        if (hidden) {
            StopRingGraphics();
        } else {
            FadeRingIn();
        }
        Alert();
        if (hidden) co_return;
    }
}

void PhoneRingEffect::FadeRingIn() {
    engine::CanvasGroup* group = _ringCanvasGroup.Get();
    if (!group) return;
    group->SetAlpha(0.0f);
    auto fade = engine::Tweening::Fade(group, 1.0f, kFadeIn);
    // Alert has not yet counted this ring, so on the third one _rings is 2 and 2 + 1 equals
    // kRings. The callback holds a Ref because the component may be gone before the fade ends.
    if (_rings + 1 == kRings) fade->OnComplete([self = engine::Ref<PhoneRingEffect>(this)] {
        if (PhoneRingEffect* effect = self.Get()) effect->StopRingGraphics();
    });
}

void PhoneRingEffect::Alert() {
    ++_rings;
    for (const auto& ref : Seekers) {
        HideAndSeekNpcController* seeker = ref.Get();
        AwarenessController* awareness = seeker ? seeker->Awareness() : nullptr;
        if (awareness) awareness->Alert(_alertAmount);
    }
}

engine::Routine PhoneRingEffect::VfxOffRoutine() {
    co_await engine::Wait::Seconds(kVfxTime);
    VfxOff();
}

void PhoneRingEffect::VfxOff() {
    if (engine::GameObject* vfx = _ringVfx.Get()) vfx->SetActive(false);
}

void PhoneRingEffect::EndCall() {
    StopRoutine(_ringRoutine);
    StopRingGraphics();
}

void PhoneRingEffect::StopRingGraphics() {
    // The running tweens are killed first, or the fade-in would work against the fade-out.
    if (engine::Transform* ring = RingTransform()) engine::Tweening::Kill(ring);
    if (engine::CanvasGroup* group = _ringCanvasGroup.Get()) {
        engine::Tweening::Kill(group);
        engine::Tweening::Fade(group, 0.0f, kFadeOut);
    }
    VfxOff();
}

}  // namespace game
