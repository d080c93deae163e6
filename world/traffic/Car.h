#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class RandomCar;

/// A car with several body variants below it: each time it shows, one variant is drawn and
/// the others hidden. Tells the car-door minigames where the doors of the shown variant are.
class Car : public engine::Component {
public:
    /// The variant in use; none for a car without variants.
    RandomCar* ActiveCar() const { return _activeCar.Get(); }
    const std::vector<engine::Ref<RandomCar>>& CarTypes() const { return _carTypes; }

    /// Draws the variant to show.
    void SetCar();
    /// Doors of the shown variant; none without one.
    engine::Transform* DriverDoor() const;
    engine::Transform* PassengerDoor() const;
    engine::Transform* BackDriverDoor() const;
    engine::Transform* BackPassengerDoor() const;

    void Awake() override;
    void OnEnable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_carTypes", _carTypes);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SetCar", &Car::SetCar);
    }

private:
    std::vector<engine::Ref<RandomCar>> _carTypes;
    engine::Ref<RandomCar> _activeCar;
};

}  // namespace game
