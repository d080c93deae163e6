#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "world/interaction/IScare.h"
#include "world/interaction/InteractionBehaviour.h"

#include <vector>

namespace game {

/// The player's shout on the action button: a growing ring on screen, the shout's sound and
/// effect, and a scare for every scareable thing inside its trigger volume. Offered for the
/// whole scene from the frame after it starts.
class Shout : public InteractionBehaviour {
public:
    static constexpr float kRingGrowSeconds = 0.3f;
    static constexpr float kRingFadeSeconds = 0.2f;
    static constexpr float kParticleSeconds = 1.5f;
    static constexpr const char* kActionTrigger = "Action";

    void Action() override;

    /// The scareable things inside, in order of entry.
    std::vector<IScare*> TargetsInRange() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_particle", _particle);
        f("_radius", _radius);
        f("_shoutUI", _shoutUI);
        f("_canvasGroup", _canvasGroup);
        f("_shoutSFX", _shoutSFX);
    }

private:
    struct Listed {
        IScare* target = nullptr;
        engine::Ref<engine::Component> owner;  // the target is gone once this reads null
    };

    static Listed ScareOf(engine::GameObject& object);
    void PlayRing();
    engine::Routine OfferNextFrame();
    engine::Routine ShowParticle();

    engine::Ref<engine::GameObject> _particle;
    float _radius = 0.0f;
    engine::Ref<engine::RectTransform> _shoutUI;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::AssetRef<SFXDefinition> _shoutSFX;

    std::vector<Listed> _targetsInRange;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace game
