/*
 * Turns gameplay calls into animator triggers, sounds and effects for one character. Awake caches
 * the animator, the mover and the look component, and later calls test them for null, so a
 * character lacking one skips that part. Laughing and talking share PlayMouthSound, which holds on
 * to the playing source until it is recycled. Outfit changes end in the look component, either at
 * once or through a delayed routine.
 */
#include "world/character/Character.h"

#include "core/audio/AudioManager.h"
#include "core/audio/SoundSet.h"
#include "core/effects/VFXManager.h"
#include "core/effects/VFXSpawn.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CharacterDefinition.h"
#include "world/character/Movement.h"

namespace game {

ENGINE_COMPONENT(Character);

namespace {

constexpr const char* kTalk = "Talk";
constexpr const char* kTalking = "Talking";
constexpr const char* kLaugh = "Laugh";
constexpr const char* kReactPositive = "React Positive";
constexpr const char* kReactNegative = "React Negative";
constexpr const char* kInteraction = "Interaction";
constexpr const char* kGrab = "Grab";
constexpr const char* kPositiveFull = "Positive Full";
constexpr const char* kChange = "Change";
constexpr const char* kStun = "Stun";

}  // namespace

void Character::Awake() {
    _animator = gameObject()->GetComponent<engine::Animator>();
    _movement = gameObject()->GetComponent<Movement>();
    _characterCustomization = gameObject()->GetComponentInChildren<CharacterCustomization>(true);
}

void Character::SetTrigger(const char* name) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(name);
}

// The mover runs the whole stun, including the animator's trigger. Without a mover only the
// trigger fires and the duration goes unused.
void Character::Stun(float duration) {
    if (Movement* movement = _movement.Get()) {
        movement->Stun(duration);
        return;
    }
    SetTrigger(kStun);
}

void Character::Reaction(CharacterReaction reaction) {
    switch (reaction) {
        case CharacterReaction::Laugh: Laugh(); break;
        case CharacterReaction::ReactPositive: Cheer(); break;
        case CharacterReaction::ReactNegative: BadReaction(); break;
        case CharacterReaction::Talk: break;  // conversations drive talking through Talk(bool)
    }
}

// Starting to talk fires the trigger and one sound from the outfit's dialogue set. Ending only
// clears the flag, so a sound already playing runs on.
void Character::Talk(bool talking) {
    if (talking) {
        SetTrigger(kTalk);
        CharacterDefinition* outfit = Outfit();
        if (outfit && outfit->DialogueSounds()) PlayMouthSound(outfit->DialogueSounds());
    }
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kTalking, talking);
}

void Character::Laugh() {
    if (!_laughEffect.empty()) {
        if (VFXManager* effects = VFXManager::Instance.Get()) {
            // Without a head point the particles appear at the character's own origin.
            engine::Transform* head = _headSpawn ? _headSpawn.Get() : transform();
            effects->SpawnParticles(head->position(), _laughEffect);
        }
    }
    CharacterDefinition* outfit = Outfit();
    if (outfit && outfit->LaughSounds()) PlayMouthSound(outfit->LaughSounds());
    SetTrigger(kLaugh);
}

// The old sound is cut before the new one is requested, so the mouth falls silent even when no
// source comes back.
void Character::PlayMouthSound(SoundSet* sounds) {
    StopMouthSound();
    AudioManager* audio = AudioManager::Instance.Get();
    AudioUtils* source = audio ? audio->PlaySoundFromSet(sounds) : nullptr;
    if (!source) return;
    _mouthAudio = source;
    // Once the source is recycled it may serve another sound. Dropping the reference here keeps a
    // later StopMouthSound from recycling a source this character no longer owns.
    _mouthRecycled = source->Recycled.Subscribe(this, [this] {
        _mouthAudio.Reset();
        _mouthRecycled.Reset();
    });
}

void Character::StopMouthSound() {
    // Unsubscribe first: the source goes back to the pool and may be someone else's next.
    AudioUtils* playing = _mouthAudio.Get();
    _mouthRecycled.Reset();
    _mouthAudio.Reset();
    if (playing) playing->Recycle();
}

void Character::Cheer() { SetTrigger(kReactPositive); }

void Character::CheerFull() { SetTrigger(kPositiveFull); }

void Character::BadReaction() {
    SetTrigger(kReactNegative);
    if (SFXDefinition* alert = _alertSFX.Get()) alert->Play();
    VFXSpawn* effect = _alertEffect.Get();
    // The alert sound has already played by now; a missing effect skips only the visual.
    if (!effect) return;
    if (engine::Transform* head = _headSpawn.Get()) {
        effect->SpawnVFX(head);
    } else {
        effect->SpawnVFX();
    }
}

void Character::Grab() { SetTrigger(kGrab); }

void Character::Interaction() { SetTrigger(kInteraction); }

void Character::DoPoofEffect() {
    VFXSpawn* poof = _poofEffect.Get();
    // The sound belongs to the effect: without a poof effect neither is played.
    if (!poof) return;
    poof->SpawnVFX();
    PlayPoofSound();
}

void Character::DoPoofEffect(const glm::vec3& position) {
    VFXSpawn* poof = _poofEffect.Get();
    if (!poof) return;
    poof->SpawnVFX(position);
    PlayPoofSound();
}

void Character::PlayPoofSound() {
    if (SFXDefinition* sound = _poofSFX.Get()) sound->Play();
}

void Character::ChangeOutfit(CharacterDefinition* outfit) {
    SetTrigger(kChange);
    StartRoutine(ChangeOutfitRoutine(outfit));
}

// The outfit is held as a Ref because the routine outlives the call that started it. A definition
// that is gone after the wait reads as null and is handled like a request to take the costume off.
engine::Routine Character::ChangeOutfitRoutine(engine::Ref<CharacterDefinition> outfit) {
    co_await engine::Wait::Seconds(kOutfitChangeDelay);
    DoPoofEffect();
    CharacterCustomization* look = _characterCustomization.Get();
    if (CharacterDefinition* costume = outfit.Get()) {
        if (look) look->WearOutfit(costume);
    } else {
        ClearOutfit();
    }
}

void Character::SetOutfit(CharacterDefinition* outfit) {
    CharacterCustomization* look = _characterCustomization.Get();
    if (!look) return;
    // The override is stored before UpdateCharacter so that the refresh works with the new value;
    // null clears the override.
    look->SetCostumeOverrideDefinition(outfit);
    look->UpdateCharacter();
}

void Character::ClearOutfit() { SetOutfit(nullptr); }

CharacterDefinition* Character::Outfit() const {
    CharacterCustomization* look = _characterCustomization.Get();
    return look ? look->GetCharacterDefinition() : nullptr;
}

}  // namespace game
