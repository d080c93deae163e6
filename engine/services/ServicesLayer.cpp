/*
 * Keeps the process-wide services layer in a slot that builds a LocalServicesLayer whenever it is
 * used while empty, and gives the states their text.
 */
#include "engine/services/ServicesLayer.h"

#include "engine/services/LocalServicesLayer.h"
#include "engine/services/internal/ServiceSlot.h"

namespace engine {

namespace {

detail::ServiceSlot<ServicesLayer>& Slot() {
    // The lambda builds the base-class pointer explicitly because its return type must match the
    // slot's function pointer exactly.
    static detail::ServiceSlot<ServicesLayer> slot(
        [] { return std::shared_ptr<ServicesLayer>(std::make_shared<LocalServicesLayer>()); });
    return slot;
}

}  // namespace

std::string_view ServicesStateName(ServicesState state) {
    switch (state) {
    case ServicesState::Uninitialized: return "Uninitialized";
    case ServicesState::Initializing: return "Initializing";
    case ServicesState::Initialized: return "Initialized";
    case ServicesState::Failed: return "Failed";
    }
    // A value outside the enum reads as a failure.
    return "Failed";
}

ServicesLayer& ServicesLayer::Instance() { return Slot().Get(); }

void ServicesLayer::SetInstance(std::shared_ptr<ServicesLayer> backend) { Slot().Set(std::move(backend)); }

}  // namespace engine
