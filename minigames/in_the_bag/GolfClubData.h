#pragma once

#include <glm/glm.hpp>

namespace game {

/// A club in a bag, as it lay on the overlay: where it sits under the bag picture, which head
/// it shows and which way that head is flipped.
struct GolfClubData {
    glm::vec3 Position{0.0f};
    int HeadIndex = 0;
    bool InTheBag = false;
    /// +1 or -1: the vertical flip of the club's head.
    float HeadDirection = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("Position", Position);
        f("HeadIndex", HeadIndex);
        f("InTheBag", InTheBag);
        f("HeadDirection", HeadDirection);
    }
};

}  // namespace game
