#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// Holds assets that must stay loaded for the whole run; its object survives scene loads.
class KeepAssetsLoaded : public engine::Component {
public:
    const std::vector<engine::AssetRef<engine::Asset>>& Objects() const { return _objects; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Objects", _objects);
    }

    void Start() override;

private:
    std::vector<engine::AssetRef<engine::Asset>> _objects;
};

}  // namespace game
