/*
 * Binds world markers to pooled on-screen elements and mirrors each marker's active state onto its
 * element every frame. AddWaypoint takes a free element before it makes a new one, and
 * RemoveWaypoint clears the element but leaves it in the pool. An element counts as free when its
 * Entity is null, so the binding itself is the pool's only bookkeeping. A scene unload clears the
 * bindings and registrations together.
 */
#include "world/markers/WaypointController.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/serialization/Register.h"
#include "world/markers/WaypointEntity.h"
#include "world/markers/WaypointUiElement.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(WaypointController);

void WaypointController::OnEnable() {
    _sceneUnloaded = engine::SceneManager::Instance().sceneUnloaded.Subscribe(this, [this](engine::Scene*) { ResetWaypoints(); });
}

void WaypointController::OnDisable() { _sceneUnloaded.Reset(); }

void WaypointController::AddWaypoint(WaypointEntity* entity) {
    if (!entity) return;
    auto registered = std::find(_waypointEntities.begin(), _waypointEntities.end(), engine::Ref<WaypointEntity>(entity));
    if (registered != _waypointEntities.end()) return;
    // Registration comes before the search for an element, so the marker counts as registered even
    // when no element can be made.
    _waypointEntities.emplace_back(entity);
    WaypointUiElement* element = FreeElement();
    if (!element) element = MakeElement();
    if (!element) return;
    element->Bind(entity);
    // A reused element is already in the pool; only a newly made one is appended.
    if (std::find(_waypoints.begin(), _waypoints.end(), engine::Ref<WaypointUiElement>(element)) == _waypoints.end())
        _waypoints.emplace_back(element);
}

void WaypointController::RemoveWaypoint(WaypointEntity* entity) {
    WaypointUiElement* element = ElementOf(entity);
    if (!element) return;
    // The element is found through its binding, so the lookup has to come before this call.
    element->Clear();
    std::erase(_waypointEntities, engine::Ref<WaypointEntity>(entity));
}

void WaypointController::ResetWaypoints() {
    for (const auto& element : _waypoints) {
        // A pooled element may have been destroyed, in which case its reference reads null and is
        // skipped.
        if (element) element->Clear();
    }
    _waypointEntities.clear();
}

void WaypointController::Update() {
    // An element follows its marker's object in and out of the hierarchy.
    for (const auto& ref : _waypoints) {
        WaypointUiElement* element = ref.Get();
        WaypointEntity* entity = element ? element->Entity() : nullptr;
        // Free elements keep whatever active state they have.
        if (!entity) continue;
        engine::GameObject* own = element->gameObject();
        // The marker is judged by its whole hierarchy, since an inactive parent hides it too. The
        // element is judged by its own switch, the one SetActive changes, so an inactive container
        // does not cause a repeated call every frame.
        const bool markerActive = entity->gameObject()->activeInHierarchy();
        if (markerActive && !own->activeSelf()) {
            own->SetActive(true);
        } else if (!markerActive && own->activeSelf()) {
            own->SetActive(false);
        }
    }
}

WaypointUiElement* WaypointController::FreeElement() {
    for (const auto& element : _waypoints) {
        if (element && !element->Entity()) return element.Get();
    }
    return nullptr;
}

WaypointUiElement* WaypointController::MakeElement() {
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_waypointUiElementTemplate, _container.Get());
    auto* element = made ? made->GetComponent<WaypointUiElement>() : nullptr;
    if (!element) {
        engine::Log::Error("Marker element '{}' is not a prefab with a WaypointUiElement", _waypointUiElementTemplate);
        // An instance without the component would otherwise stay under the container with nothing
        // tracking it.
        if (made) engine::Object::Destroy(made);
    }
    return element;
}

WaypointUiElement* WaypointController::ElementOf(const WaypointEntity* entity) const {
    // Without this test a null marker would match the first free element, whose Entity is null as
    // well.
    if (!entity) return nullptr;
    for (const auto& element : _waypoints) {
        if (element && element->Entity() == entity) return element.Get();
    }
    return nullptr;
}

}  // namespace game
