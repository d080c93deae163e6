/*
 * Stores a marker's look, raising Changed after each new icon, colour or fill, and registers the
 * marker with the overlay once one exists.
 */
#include "world/markers/WaypointEntity.h"

#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "world/markers/WaypointController.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(WaypointEntity);

void WaypointEntity::SetIcon(std::string icon) {
    _icon = std::move(icon);
    Changed.Raise();
}

void WaypointEntity::SetColor(const engine::Color& color) {
    _color = color;
    Changed.Raise();
}

void WaypointEntity::SetFill(float fill) {
    // A fill of 1.3 is stored as 1 and -0.2 as 0; Changed follows even when the stored value stays
    // the same.
    _fill = std::clamp(fill, 0.0f, 1.0f);
    Changed.Raise();
}

void WaypointEntity::Start() { StartRoutine(RegisterWhenOverlayExists()); }

engine::Routine WaypointEntity::RegisterWhenOverlayExists() {
    while (!WaypointController::Instance) co_await engine::Wait::Frame();
    WaypointController::Instance->AddWaypoint(this);
}

void WaypointEntity::OnDestroy() {
    // The overlay may already be gone when the marker is destroyed.
    if (WaypointController* overlay = WaypointController::Instance.Get()) overlay->RemoveWaypoint(this);
}

}  // namespace game
