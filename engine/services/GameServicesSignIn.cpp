/*
 * Keeps the process-wide sign-in backend in a slot that builds a LocalSignIn whenever it is used
 * while empty, and gives the statuses their text.
 */
#include "engine/services/GameServicesSignIn.h"

#include "engine/services/LocalSignIn.h"
#include "engine/services/internal/ServiceSlot.h"

namespace engine {

namespace {

detail::ServiceSlot<GameServicesSignIn>& Slot() {
    static detail::ServiceSlot<GameServicesSignIn> slot(
        [] { return std::shared_ptr<GameServicesSignIn>(std::make_shared<LocalSignIn>()); });
    return slot;
}

}  // namespace

std::string_view SignInStatusName(SignInStatus status) {
    switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::Failed: return "Failed";
    case SignInStatus::Canceled: return "Canceled";
    }
    // Reached only by a value outside the enum.
    return "Failed";
}

// SetInstance drops the slot's share, so don't keep this reference across it.
GameServicesSignIn& GameServicesSignIn::Instance() { return Slot().Get(); }

void GameServicesSignIn::SetInstance(std::shared_ptr<GameServicesSignIn> backend) { Slot().Set(std::move(backend)); }

}  // namespace engine
