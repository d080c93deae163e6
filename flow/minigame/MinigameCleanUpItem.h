#pragma once

#include "engine/core/Component.h"

namespace game {

/// Marks a thing a run leaves lying about; it goes when the results tableau shows.
class MinigameCleanUpItem : public engine::Component {
public:
    void DestroyObject();

    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("DestroyObject", &MinigameCleanUpItem::DestroyObject);
    }
};

}  // namespace game
