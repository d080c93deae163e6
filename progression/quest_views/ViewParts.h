#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace game::viewparts {

/// Shows or hides a part of a view (a component's object, or an object), when it is set.
inline void SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}
inline void SetShown(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

/// What a list of references still points to, in order (destroyed or unloaded ones left out).
template <class RefList>
auto Live(const RefList& refs) {
    using T = std::remove_pointer_t<decltype(refs.front().Get())>;
    std::vector<T*> live;
    for (const auto& ref : refs) {
        if (T* each = ref.Get()) live.push_back(each);
    }
    return live;
}

}  // namespace game::viewparts
