#pragma once

#include "core/singletons/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"

#include <string>
#include <vector>

namespace game {

class WaypointEntity;
class WaypointUiElement;

/// The marker overlay: pairs every registered world marker with one pooled on-screen element,
/// made from the template under the container only when every pooled one is bound. A scene
/// unload frees every element and forgets every registration; the new scene's markers
/// register again as they start.
class WaypointController : public Singleton<WaypointController> {
public:
    const std::vector<engine::Ref<WaypointEntity>>& WaypointEntities() const { return _waypointEntities; }
    /// The pool, bound and free elements alike, in the order they were made.
    const std::vector<engine::Ref<WaypointUiElement>>& Waypoints() const { return _waypoints; }

    /// Registers the marker once and binds it to a free element (or a new one).
    void AddWaypoint(WaypointEntity* entity);
    /// Frees the marker's element; a marker without an element stays registered.
    void RemoveWaypoint(WaypointEntity* entity);
    /// Frees every element and forgets every registration.
    void ResetWaypoints();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("waypointUiElementTemplate", _waypointUiElementTemplate);
        f("_container", _container);
    }

private:
    WaypointUiElement* FreeElement();
    WaypointUiElement* MakeElement();
    WaypointUiElement* ElementOf(const WaypointEntity* entity) const;

    std::vector<engine::Ref<WaypointEntity>> _waypointEntities;
    std::vector<engine::Ref<WaypointUiElement>> _waypoints;
    /// Prefab key of one element.
    std::string _waypointUiElementTemplate;
    engine::Ref<engine::Transform> _container;
    engine::Subscription _sceneUnloaded;
};

}  // namespace game
