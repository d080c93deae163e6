/*
 * While enabled, listens for changes of its resource and answers each one with a single event,
 * chosen by whether the amount left is above zero; OnDisable drops the subscription.
 */
#include "world/resources/ResourceWatcher.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(ResourceWatcher);

void ResourceWatcher::OnEnable() {
    if (Resource* resource = _resource.Get()) _changed = resource->Changed.Subscribe(this, [this] { ResourceChanged(); });
}

void ResourceWatcher::OnDisable() { _changed.Reset(); }

void ResourceWatcher::ResourceChanged() {
    Resource* resource = _resource.Get();
    if (!resource) return;
    if (resource->Current() <= 0) {
        OutOfResources.Invoke();
    } else {
        HasResources.Invoke();
    }
}

}  // namespace game
