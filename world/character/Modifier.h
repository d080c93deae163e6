#pragma once

namespace game {

/// A signed share of a mover's base speed that something applies while it acts on the mover
/// (-0.5 halves the speed, 0.5 adds half). Embedded in the components that slow or speed.
class Modifier {
public:
    Modifier() = default;
    explicit Modifier(float value) : _modifier(value) {}

    float Value() const { return _modifier; }

    template <class F>
    void Fields(F& f) {
        f("_modifier", _modifier);
    }

private:
    float _modifier = 0.0f;
};

}  // namespace game
