#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

/// A small open-world task of a zone, switched on and off by its group.
class ZoneActivity : public engine::Component {
public:
    /// The saved state of one activity in its group's rotation.
    struct Data {
        /// The activity's unique key.
        std::string Key;
        /// Done (or retired unfinished) in the current rotation.
        bool Completed = false;
        /// Picked as live at the last re-roll.
        bool Active = false;

        template <class F>
        void Fields(F& f) {
            f("Key", Key);
            f("Completed", Completed);
            f("Active", Active);
        }
    };
};

}  // namespace game
