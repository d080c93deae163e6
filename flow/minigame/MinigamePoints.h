#pragma once

namespace game {

/// A minigame's point table: what a major and a minor gain and loss are worth.
struct MinigamePoints {
    struct PointsModifier {
        int Minor = 0;
        int Major = 0;

        template <class F>
        void Fields(F& f) {
            f("Minor", Minor);
            f("Major", Major);
        }
    };

    PointsModifier Add;
    PointsModifier Minus;

    template <class F>
    void Fields(F& f) {
        f("Add", Add);
        f("Minus", Minus);
    }
};

}  // namespace game
