#include "world/character/Character.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/TypeRegistry.h"
#include "progression/customization/CharacterCustomization.h"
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

void Character::Talk(bool talking) {
    if (talking) SetTrigger(kTalk);
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kTalking, talking);
}

void Character::Laugh() { SetTrigger(kLaugh); }

void Character::Cheer() { SetTrigger(kReactPositive); }

void Character::CheerFull() { SetTrigger(kPositiveFull); }

void Character::BadReaction() { SetTrigger(kReactNegative); }

void Character::Grab() { SetTrigger(kGrab); }

void Character::Interaction() { SetTrigger(kInteraction); }

void Character::DoPoofEffect() {}

void Character::DoPoofEffect(const glm::vec3&) {}

void Character::ChangeOutfit(CharacterDefinition* outfit) {
    SetTrigger(kChange);
    StartRoutine(ChangeOutfitRoutine(outfit));
}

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
    look->SetCostumeOverrideDefinition(outfit);
    look->UpdateCharacter();
}

void Character::ClearOutfit() { SetOutfit(nullptr); }

CharacterDefinition* Character::Outfit() const {
    CharacterCustomization* look = _characterCustomization.Get();
    return look ? look->GetCharacterDefinition() : nullptr;
}

}  // namespace game
