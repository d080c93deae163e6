#pragma once

#include "engine/content/AssetRef.h"
#include "engine/render/Mesh.h"

namespace game {

/// One look of a car body: the body and its four doors.
struct CarMesh {
    engine::AssetRef<engine::Mesh> Body;
    engine::AssetRef<engine::Mesh> DriverBackDoor;
    engine::AssetRef<engine::Mesh> PassengerBackDoor;
    engine::AssetRef<engine::Mesh> DriverDoor;
    engine::AssetRef<engine::Mesh> PassengerDoor;

    template <class F>
    void Fields(F& f) {
        f("Body", Body);
        f("DriverBackDoor", DriverBackDoor);
        f("PassengerBackDoor", PassengerBackDoor);
        f("DriverDoor", DriverDoor);
        f("PassengerDoor", PassengerDoor);
    }
};

}  // namespace game
