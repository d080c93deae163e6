/*
 * Shows one of a car's body variants at random and answers door queries from it. Awake gathers the
 * variants, SetCar draws one at each enable, and the door getters reach it through _activeCar.
 */
#include "world/traffic/Car.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "world/traffic/RandomCar.h"

namespace game {

ENGINE_COMPONENT(Car);

void Car::Awake() {
    _carTypes.clear();
    for (RandomCar* variant : gameObject()->GetComponentsInChildren<RandomCar>(true)) _carTypes.emplace_back(variant);
}

void Car::OnEnable() { SetCar(); }

void Car::SetCar() {
    if (_carTypes.empty()) {
        _activeCar = nullptr;
        return;
    }
    // The draw is used directly as an index, so it relies on Range leaving out its upper bound:
    // three variants give 0, 1 or 2.
    size_t chosen = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_carTypes.size())));
    for (size_t i = 0; i < _carTypes.size(); ++i) {
        if (RandomCar* variant = _carTypes[i].Get(); variant && i != chosen) variant->gameObject()->SetActive(false);
    }
    _activeCar = _carTypes[chosen];
    if (RandomCar* variant = _activeCar.Get()) variant->gameObject()->SetActive(true);
}

namespace {

// A car without an active variant yields null, so callers of the door getters must check.
engine::Transform* DoorOf(const RandomCar* car, CarDoor door) { return car ? car->GetDoorTransform(door) : nullptr; }

}  // namespace

engine::Transform* Car::DriverDoor() const { return DoorOf(ActiveCar(), CarDoor::Driver); }
engine::Transform* Car::PassengerDoor() const { return DoorOf(ActiveCar(), CarDoor::Passanger); }
engine::Transform* Car::BackDriverDoor() const { return DoorOf(ActiveCar(), CarDoor::BackDriver); }
engine::Transform* Car::BackPassengerDoor() const { return DoorOf(ActiveCar(), CarDoor::BackPassanger); }

}  // namespace game
