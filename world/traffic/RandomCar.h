#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "world/traffic/CarDoor.h"
#include "world/traffic/CarMesh.h"

#include <vector>

namespace engine {
class MeshFilter;
class Transform;
}  // namespace engine

namespace game {

/// One body variant of a car: each time it shows it dresses itself in one of its mesh sets.
/// Each door's mesh holder sits on an object of its own, whose pose marks that door.
class RandomCar : public engine::Component {
public:
    const std::vector<CarMesh>& Meshes() const { return _meshes; }

    /// Puts one mesh set, drawn at random, into the body and door holders.
    void Randomize();
    /// Where that door is; any value but the back and passenger doors gives the driver door.
    engine::Transform* GetDoorTransform(CarDoor door) const;

    void OnEnable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_bodyFilter", _bodyFilter);
        f("_backDriverDoorFilter", _backDriverDoorFilter);
        f("_driverDoorFilter", _driverDoorFilter);
        f("_passengerDoorFilter", _passengerDoorFilter);
        f("_passengerBackDoorFilter", _passengerBackDoorFilter);
        f("Meshes", _meshes);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Randomize", &RandomCar::Randomize);
    }

private:
    engine::Ref<engine::MeshFilter> _bodyFilter;
    engine::Ref<engine::MeshFilter> _backDriverDoorFilter;
    engine::Ref<engine::MeshFilter> _driverDoorFilter;
    engine::Ref<engine::MeshFilter> _passengerDoorFilter;
    engine::Ref<engine::MeshFilter> _passengerBackDoorFilter;
    std::vector<CarMesh> _meshes;
};

}  // namespace game
