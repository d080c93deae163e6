#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/serialization/EnumNames.h"
#include "flow/kits/runner/IActivate.h"
#include "world/openables/IReset.h"

#include <array>
#include <string_view>

namespace engine {
class Transform;
}  // namespace engine

namespace game {

/// A spot in a runner section that one Prankel should throw at: when its section becomes
/// active it announces itself with the Prankel it names, to every listener (the usual case)
/// or only to those of this spot.
class ThrowSpot : public engine::Component, public IActivate, public IReset {
public:
    enum class Prankel { Dorrit = 0, Tobbin = 1, Pellow = 2 };

    static inline engine::Event<Prankel, engine::Transform*> TriggerStatic;
    engine::Event<Prankel, engine::Transform*> Trigger;

    Prankel PrankelToThrow = Prankel::Dorrit;
    bool IsStaticEvent = true;

    void Activate() override;
    /// A spot keeps nothing to undo.
    void Reset() override {}

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("PrankelToThrow", PrankelToThrow);
        f("IsStaticEvent", IsStaticEvent);
    }
};

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::ThrowSpot::Prankel> =
    std::array<std::string_view, 3>{"Dorrit", "Tobbin", "Pellow"};
