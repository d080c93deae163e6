#pragma once

#include "world/pickups/CollectibleData.h"
#include "world/pickups/Pickup.h"

#include <memory>
#include <string>

namespace game {

/// A pickup that stays taken across visits and launches through one saved record, matched to
/// it by Key after every scene load (CollectionManager). Until then it is unbound: it shows as
/// authored, and a touch is kept and written into the record when the bind comes.
class PersistentPickup : public Pickup {
public:
    /// The bound record says it was taken; false while unbound.
    bool Collected() const { return _data && _data->Collected; }
    /// "<UniqueKey Id above it> - <name>", or "ERROR- <top object name> - <name>" without a
    /// UniqueKey. Worked out on every call, so renaming the object changes it: names must stay.
    std::string Key() const;
    const std::shared_ptr<CollectibleData>& Data() const { return _data; }

    /// Attaches the saved record, marking it collected when the player took this pickup while
    /// it was unbound; a collected one hides the object.
    void Bind(std::shared_ptr<CollectibleData> record);
    /// Marks the record not collected and shows the object again.
    void Reset() override;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    std::shared_ptr<CollectibleData> _data;
    bool _takenWhileUnbound = false;
};

}  // namespace game
