/*
 * Goes straight to Initialized, never passing through Initializing, and logs the change.
 */
#include "engine/services/LocalServicesLayer.h"

#include "engine/Log.h"

namespace engine {

void LocalServicesLayer::Initialize() {
    _state = ServicesState::Initialized;
    Log::Info("Services layer initialised (local)");
}

}  // namespace engine
