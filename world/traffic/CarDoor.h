#pragma once

namespace game {

/// The four doors of a car, as the car-door minigames name them.
enum class CarDoor {
    BackDriver = 0,
    BackPassanger = 1,
    Driver = 2,
    Passanger = 3,
};

}  // namespace game
