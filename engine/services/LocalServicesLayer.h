/*
 * A services layer with nothing to wait for: State() reads Uninitialized before Initialize() and
 * Initialized after it.
 */
#pragma once

#include "engine/services/ServicesLayer.h"

namespace engine {

/// Initialises at once.
class LocalServicesLayer : public ServicesLayer {
public:
    void Initialize() override;
    ServicesState State() const override { return _state; }

private:
    ServicesState _state = ServicesState::Uninitialized;
};

}  // namespace engine
