#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

/// A saved scene object's stable identity: chest, pickup and activity-group records are keyed
/// by its Id. Authored ids are kept unique by the content check (UniqueKeyCheck); objects
/// placed while the game runs take a fresh one.
class UniqueKey : public engine::Component {
public:
    const std::string& Id() const { return _id; }

    /// A new GUID text (32 lower-case hex digits in 8-4-4-4-12 groups) for an object placed
    /// while the game runs.
    void GenerateRuntimePlacedKey();

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Id", _id);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("GenerateRuntimePlacedKey", &UniqueKey::GenerateRuntimePlacedKey);
    }

private:
    std::string _id;
};

}  // namespace game
