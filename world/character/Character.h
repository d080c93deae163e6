#pragma once

#include "core/audio/AudioUtils.h"
#include "core/audio/SFXDefinition.h"
#include "core/audio/SoundSet.h"
#include "core/effects/VFXSpawn.h"
#include "engine/animation/Animator.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CharacterReaction.h"
#include "world/character/Movement.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

class CharacterDefinition;

/// Every person of the game: the usual way code animates one (reactions, talking, grabbing,
/// interacting), stuns it through its mover, plays its poof and changes its outfit through
/// its look component. Laughing and talking play mouth noises from the worn outfit, one at a
/// time: a new one cuts the one still playing.
class Character : public engine::Component {
public:
    static constexpr float kOutfitChangeDelay = 0.5f;

    void Stun(float duration);
    void Reaction(CharacterReaction reaction);
    void Talk(bool talking);
    void Laugh();
    void Cheer();
    void CheerFull();
    void BadReaction();
    void Grab();
    void Interaction();
    /// The poof at the effect's own place.
    void DoPoofEffect();
    void DoPoofEffect(const glm::vec3& position);

    /// "Change", then 0.5 s later the poof and the costume (none takes it off).
    void ChangeOutfit(CharacterDefinition* outfit);
    /// Wears the costume at once, without effect.
    void SetOutfit(CharacterDefinition* outfit);
    void ClearOutfit();
    /// The definition the look component wears, or none without a look component.
    CharacterDefinition* Outfit() const;

    Movement* GetMovement() const { return _movement.Get(); }
    engine::Animator* GetAnimator() const { return _animator.Get(); }
    CharacterCustomization* GetCustomization() const { return _characterCustomization.Get(); }
    /// The mouth noise now playing, or null.
    AudioUtils* MouthAudio() const { return _mouthAudio.Get(); }

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_headSpawn", _headSpawn);
        f("_laughEffect", _laughEffect);
        f("_poofEffect", _poofEffect);
        f("_poofSFX", _poofSFX);
        f("_alertSFX", _alertSFX);
        f("_alertEffect", _alertEffect);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Stun", &Character::Stun);
        m("Laugh", &Character::Laugh);
        m("Cheer", &Character::Cheer);
        m("CheerFull", &Character::CheerFull);
        m("BadReaction", &Character::BadReaction);
        m("Grab", &Character::Grab);
        m("Interaction", &Character::Interaction);
        m("Talk", &Character::Talk);
        m("ClearOutfit", &Character::ClearOutfit);
    }

private:
    engine::Routine ChangeOutfitRoutine(engine::Ref<CharacterDefinition> outfit);
    void SetTrigger(const char* name);
    void PlayMouthSound(SoundSet* sounds);
    void StopMouthSound();
    void PlayPoofSound();

    engine::Ref<Movement> _movement;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<CharacterCustomization> _characterCustomization;
    engine::Ref<engine::Transform> _headSpawn;
    /// The laugh's particle template (a prefab key), or empty.
    std::string _laughEffect;
    engine::Ref<VFXSpawn> _poofEffect;
    engine::AssetRef<SFXDefinition> _poofSFX;
    engine::AssetRef<SFXDefinition> _alertSFX;
    engine::Ref<VFXSpawn> _alertEffect;
    engine::Ref<AudioUtils> _mouthAudio;
    engine::Subscription _mouthRecycled;
};

}  // namespace game
