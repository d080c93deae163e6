#pragma once

#include "progression/customization/MaterialSwap.h"

#include <string>
#include <vector>

namespace game {

/// How one skinned renderer of a part is painted: one swap per material, in material order.
struct MeshStyle {
    std::string MeshName;
    std::vector<MaterialSwap> MaterialSwaps;

    template <class F>
    void Fields(F& f) {
        f("MeshName", MeshName);
        f("MaterialSwaps", MaterialSwaps);
    }
};

}  // namespace game
