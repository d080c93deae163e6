#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

/// One loop of path points the street cars drive round; several cars may share it.
class CarPathController : public engine::Component {
public:
    const std::vector<engine::Ref<engine::Transform>>& Pathpoints() const { return _pathpoints; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Pathpoints", _pathpoints);
    }

private:
    std::vector<engine::Ref<engine::Transform>> _pathpoints;
};

}  // namespace game
