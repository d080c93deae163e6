#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "world/character/Movement.h"
#include "world/throwing/IPickUpItem.h"

#include <vector>

namespace game {

/// The player's carry slots: picked-up items sit in the slots, change the carrier's speed
/// through their modifiers while carried, and are handed over oldest first. A finished
/// minigame empties the slots. An item destroyed takes its modifier with it.
class PickUpItemHolder : public engine::Component {
public:
    static constexpr const char* kGrabTrigger = "Grab";
    static constexpr const char* kCarryBool = "Carry";

    /// Carries the item in the first free slot. False (logged) when every slot is taken.
    bool PickUp(IPickUpItem* item);
    /// Hands over the oldest item (which stays in its slot until the caller moves it), or
    /// null when nothing is carried.
    IPickUpItem* TakeItem();
    /// Forgets the carried items; their speed modifiers stay until the next reset of the mover
    /// or until the item is destroyed.
    void Reset();

    int MaxCarryAmount() const { return static_cast<int>(_holders.size()); }
    /// The carried items, oldest first.
    std::vector<IPickUpItem*> PickUpItems() const;
    /// The slot an item sits in, or -1.
    int SlotOf(const IPickUpItem* item) const;
    engine::Transform* Slot(int index) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_holders", _holders);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Reset", &PickUpItemHolder::Reset);
    }

private:
    struct Held {
        IPickUpItem* item = nullptr;
        engine::Ref<engine::GameObject> object;  // the item is gone once this reads null
        int slot = 0;
    };

    void ForgetGone();
    int FirstFreeSlot() const;
    void SetCarry(bool carrying);
    /// Lifts the modifiers of items that have been destroyed.
    void DropGoneModifiers();

    std::vector<engine::Ref<engine::Transform>> _holders;
    std::vector<Held> _pickUpItems;
    /// The items whose modifier is on the carrier, carried or forgotten by a reset.
    std::vector<engine::ObjectHandle> _modifierSources;
    engine::Ref<game::Movement> _movement;
    engine::Ref<engine::Animator> _animator;
    engine::Subscription _runComplete;
};

}  // namespace game
