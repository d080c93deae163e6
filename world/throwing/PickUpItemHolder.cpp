/*
 * Tracks what a character carries and the speed modifiers those items put on it. PickUp appends to
 * _pickUpItems and TakeItem removes the front, so the list is a queue whose order is independent
 * of the slot numbers. _modifierSources records whose modifier is applied and can outlast the
 * carried list after Reset. Destroyed items are purged from the sources on each Update, and from
 * the carried list when PickUp or TakeItem starts.
 */
#include "world/throwing/PickUpItemHolder.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(PickUpItemHolder);

void PickUpItemHolder::Awake() {
    _movement = gameObject()->GetComponent<game::Movement>();
    _animator = gameObject()->GetComponent<engine::Animator>();
}

void PickUpItemHolder::OnEnable() {
    _runComplete = MinigameManager::OnComplete.Subscribe(this, [this] { Reset(); });
}

void PickUpItemHolder::OnDisable() { _runComplete.Reset(); }

void PickUpItemHolder::Update() { DropGoneModifiers(); }

void PickUpItemHolder::DropGoneModifiers() {
    game::Movement* movement = _movement.Get();
    std::erase_if(_modifierSources, [movement](engine::ObjectHandle source) {
        // Resolving the handle is the test for a living object; a source that still resolves keeps
        // its modifier, whether or not it is carried.
        if (engine::Object::Resolve(source)) return false;
        // A carried item destroyed (a run's clean-up, a scored delivery) must not slow the carrier for good.
        if (movement) movement->RemoveModifier(source);
        return true;
    });
}

void PickUpItemHolder::ForgetGone() {
    std::erase_if(_pickUpItems, [](const Held& held) { return !held.object; });
}

std::vector<IPickUpItem*> PickUpItemHolder::PickUpItems() const {
    std::vector<IPickUpItem*> items;
    for (const Held& held : _pickUpItems) {
        if (held.object) items.push_back(held.item);
    }
    return items;
}

int PickUpItemHolder::SlotOf(const IPickUpItem* item) const {
    for (const Held& held : _pickUpItems) {
        if (held.item == item && held.object) return held.slot;
    }
    return -1;
}

engine::Transform* PickUpItemHolder::Slot(int index) const {
    return index >= 0 && index < MaxCarryAmount() ? _holders[index].Get() : nullptr;
}

// Gives the lowest free index, or -1 when full. With three slots holding A, B and C, taking A
// leaves 1 and 2 in use, so the next item D goes into slot 0 while the queue reads B, C, D.
int PickUpItemHolder::FirstFreeSlot() const {
    // A handed-over item keeps its slot until its caller moves it, so a slot is free when no
    // carried item sits in it.
    for (int slot = 0; slot < MaxCarryAmount(); ++slot) {
        const bool taken = std::any_of(_pickUpItems.begin(), _pickUpItems.end(),
                                       [slot](const Held& held) { return held.slot == slot; });
        if (!taken) return slot;
    }
    return -1;
}

void PickUpItemHolder::SetCarry(bool carrying) {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kCarryBool, carrying);
}

bool PickUpItemHolder::PickUp(IPickUpItem* item) {
    if (!item || !item->PickUpObject()) return false;
    // Destroyed items must go first, or their entries would still occupy slots and a pick-up could
    // be refused.
    ForgetGone();
    const int slot = FirstFreeSlot();
    if (slot < 0) {
        engine::Log::Warn("'{}' carries {} items already and cannot pick up '{}'", gameObject()->Path(),
                          _pickUpItems.size(), item->PickUpObject()->Path());
        return false;
    }
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(kGrabTrigger);
    SetCarry(true);
    _pickUpItems.push_back({item, item->PickUpObject(), slot});
    if (engine::Transform* pose = item->PickUpTransform()) {
        pose->SetParent(Slot(slot), false);
        pose->SetLocalPosition(glm::vec3(0.0f));
        pose->SetLocalEulerAngles(glm::vec3(0.0f));
    }
    if (game::Movement* movement = _movement.Get()) movement->AddModifier(item->PickUpObject(), item->Modifier());
    const engine::ObjectHandle source = item->PickUpObject()->Handle();
    // An item forgotten by Reset may still be listed when it is picked up again, so the handle is
    // added only if absent.
    if (std::find(_modifierSources.begin(), _modifierSources.end(), source) == _modifierSources.end())
        _modifierSources.push_back(source);
    return true;
}

IPickUpItem* PickUpItemHolder::TakeItem() {
    ForgetGone();
    if (_pickUpItems.empty()) return nullptr;
    Held oldest = _pickUpItems.front();
    _pickUpItems.erase(_pickUpItems.begin());
    // ForgetGone has just run, so the front entry's object is still alive here.
    if (game::Movement* movement = _movement.Get()) movement->RemoveModifier(oldest.object.Get());
    std::erase(_modifierSources, oldest.object.Handle());
    if (_pickUpItems.empty()) SetCarry(false);
    return oldest.item;
}

void PickUpItemHolder::Reset() {
    // _modifierSources is left alone, so Update can still lift a forgotten item's modifier once
    // that item is destroyed.
    _pickUpItems.clear();
    SetCarry(false);
}

}  // namespace game
