#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {
class Collider;
}

namespace game {

class HideAndSeekNpcController;

/// The phone's ring around the player: a sphere that knows which guards stand in it. Each of a
/// call's three rings alerts them, unless the player was hidden when the call came; a player
/// who hides mid-call ends the rings after the one that follows.
class PhoneRingEffect : public engine::Component {
public:
    static constexpr int kRings = 3;
    static constexpr float kRingTime = 1.0f;
    static constexpr float kHiddenVolume = 0.05f;

    std::vector<engine::Ref<HideAndSeekNpcController>> Seekers;
    /// Rings heard by the guards since the last Activate.
    int RingsSinceActivate() const { return _rings; }
    bool Ringing() const { return _ringRoutine.IsRunning(); }
    float LastVolume() const { return _lastVolume; }

    void Activate();
    void Alert();
    void EndCall();
    void VfxOff();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_alertAmount", _alertAmount);
        f("_ringUiRect", _ringUiRect);
        f("_ringVfx", _ringVfx);
        f("_ringCanvasGroup", _ringCanvasGroup);
        f("_phoneRingSFX", _phoneRingSFX);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Activate", &PhoneRingEffect::Activate);
        m("EndCall", &PhoneRingEffect::EndCall);
        m("VfxOff", &PhoneRingEffect::VfxOff);
    }

private:
    engine::Routine RingRoutine();
    engine::Routine VfxOffRoutine();
    /// What EndCall does to the graphics, without stopping the rings' routine.
    void StopRingGraphics();
    void FadeRingIn();
    engine::Transform* RingTransform() const;

    float _alertAmount = 50.0f;
    engine::Ref<engine::RectTransform> _ringUiRect;
    engine::Ref<engine::GameObject> _ringVfx;
    engine::Ref<engine::CanvasGroup> _ringCanvasGroup;
    engine::AssetRef<SFXDefinition> _phoneRingSFX;
    engine::Routine _ringRoutine;
    engine::Routine _vfxRoutine;
    int _rings = 0;
    float _lastVolume = 0.0f;
};

}  // namespace game
