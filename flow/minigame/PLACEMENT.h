#pragma once

#include <string>

namespace game {

/// The result of a timing meter's tap; its name followed by "!" is what the player reads.
enum class PLACEMENT { MISS = 0, OKAY = 1, GREAT = 2 };

inline std::string PlacementName(PLACEMENT placement) {
    switch (placement) {
        case PLACEMENT::OKAY: return "OKAY";
        case PLACEMENT::GREAT: return "GREAT";
        case PLACEMENT::MISS: break;
    }
    return "MISS";
}

}  // namespace game
