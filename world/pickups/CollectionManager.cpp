/*
 * Joins scene pickups to saved records: each pickup found ends up holding the same object as the
 * list, so what it marks later is already in the save's data.
 */
#include "world/pickups/CollectionManager.h"

#include "engine/core/Find.h"
#include "engine/serialization/Register.h"
#include "world/pickups/PersistentPickup.h"

#include <memory>

namespace game {

ENGINE_COMPONENT(CollectionManager);

void CollectionManager::Awake() { Instance = this; }

void CollectionManager::Bind(engine::SharedList<CollectibleData>& records) {
    for (PersistentPickup* pickup : engine::FindObjectsOfType<PersistentPickup>(true)) {
        const std::string key = pickup->Key();
        // Empty entries are skipped. Two pickups with equal keys share a record, as the second
        // finds the one added for the first.
        auto record = records.Find([&](const auto& r) { return r && r->Key == key; });
        if (!record) {
            record = std::make_shared<CollectibleData>(CollectibleData{key, pickup->gameObject()->name(), false});
            records.Add(record);
        }
        pickup->Bind(std::move(record));
    }
}

}  // namespace game
