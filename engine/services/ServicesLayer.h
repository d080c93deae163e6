#pragma once

#include <memory>
#include <string_view>

namespace engine {

enum class ServicesState { Uninitialized, Initializing, Initialized, Failed };

std::string_view ServicesStateName(ServicesState state);

/// The platform's services layer, which must be initialised before the game signs in: one
/// backend per process (LocalServicesLayer unless a test puts another in place). Main thread.
class ServicesLayer {
public:
    virtual ~ServicesLayer() = default;

    /// Starts the initialisation; State() tells how it goes.
    virtual void Initialize() = 0;
    virtual ServicesState State() const = 0;

    static ServicesLayer& Instance();
    /// Null puts the local backend back.
    static void SetInstance(std::shared_ptr<ServicesLayer> backend);
};

}  // namespace engine
