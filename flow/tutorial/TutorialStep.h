#pragma once

#include <string>

namespace game {

/// One page of a tutorial: a picture (a sprite id) and its description.
struct TutorialStep {
    std::string Thumbnail;
    std::string Description;

    template <class F>
    void Fields(F& f) {
        f("Thumbnail", Thumbnail);
        f("Description", Description);
    }
};

}  // namespace game
