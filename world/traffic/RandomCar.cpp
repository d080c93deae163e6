/*
 * Dresses a car variant in a random mesh set whenever it is enabled, and tells where its doors
 * are. Randomize changes only the meshes inside the holders, while GetDoorTransform returns a
 * holder's transform, so the set drawn does not change which transform marks a door.
 */
#include "world/traffic/RandomCar.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"

namespace game {

ENGINE_COMPONENT(RandomCar);

namespace {

void Put(const engine::Ref<engine::MeshFilter>& holder, const engine::AssetRef<engine::Mesh>& mesh) {
    // A holder that is not set is skipped, and the other parts are still dressed.
    if (engine::MeshFilter* filter = holder.Get()) filter->SetMesh(mesh.Get());
}

}  // namespace

void RandomCar::OnEnable() { Randomize(); }

void RandomCar::Randomize() {
    // A variant without mesh sets keeps the meshes it was authored with.
    if (_meshes.empty()) return;
    // One draw picks the whole set, so the body and doors come from the same look.
    const CarMesh& set = _meshes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_meshes.size())))];
    Put(_bodyFilter, set.Body);
    Put(_backDriverDoorFilter, set.DriverBackDoor);
    Put(_passengerBackDoorFilter, set.PassengerBackDoor);
    Put(_driverDoorFilter, set.DriverDoor);
    Put(_passengerDoorFilter, set.PassengerDoor);
}

engine::Transform* RandomCar::GetDoorTransform(CarDoor door) const {
    const engine::Ref<engine::MeshFilter>* holder = &_driverDoorFilter;
    switch (door) {
        case CarDoor::BackDriver: holder = &_backDriverDoorFilter; break;
        case CarDoor::BackPassanger: holder = &_passengerBackDoorFilter; break;
        case CarDoor::Passanger: holder = &_passengerDoorFilter; break;
        default: break;
    }
    engine::MeshFilter* filter = holder->Get();
    // Null when that door has no holder, which Car's door getters pass on.
    return filter ? filter->transform() : nullptr;
}

}  // namespace game
