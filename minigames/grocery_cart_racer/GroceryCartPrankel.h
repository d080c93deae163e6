#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/serialization/EnumNames.h"
#include "flow/kits/runner/IActivate.h"

namespace game {

/// The Prankel of a Prankel section: hidden under the floor until its section is reached, it
/// pops up and spills milk across one side of the aisle, chosen at random.
class GroceryCartPrankel : public engine::Component, public IActivate {
public:
    enum class ObstacleType { SpilledMilk = 0 };
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kLookSeconds = 0.25f;

    engine::GameObject* ShownSpill() const { return _shown.Get(); }

    void Activate() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_prankel", _prankel);
        f("_type", _type);
        f("_leftSpill", _leftSpill);
        f("_rightSpill", _rightSpill);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Activate", &GroceryCartPrankel::Activate);
    }

private:
    void Spill();

    engine::Ref<engine::Transform> _prankel;
    ObstacleType _type = ObstacleType::SpilledMilk;
    engine::Ref<engine::GameObject> _leftSpill;
    engine::Ref<engine::GameObject> _rightSpill;
    engine::Ref<engine::GameObject> _shown;
};

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::GroceryCartPrankel::ObstacleType> = std::array<std::string_view, 1>{"SpilledMilk"};
