#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedList.h"
#include "world/pickups/CollectibleData.h"

namespace game {

/// Matches the loaded scenes' persistent pickups to the save's pickup records by key. The save
/// calls it after its bind and after every scene load, so it lives on the game root.
class CollectionManager : public engine::Component {
public:
    /// The last one created.
    static inline engine::Ref<CollectionManager> Instance;

    /// Binds every persistent pickup, inactive ones too, to the first record with its key,
    /// appending a fresh uncollected record for a pickup that has none. Records of other
    /// scenes, and of pickups since renamed, stay as they are: none is ever removed.
    void Bind(engine::SharedList<CollectibleData>& records);

    void Awake() override;
};

}  // namespace game
