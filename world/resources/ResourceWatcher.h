#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Subscription.h"
#include "world/resources/Resource.h"

namespace game {

/// Raises authored events when its resource runs out, or has some again, after every change.
class ResourceWatcher : public engine::Component {
public:
    engine::AuthoredEvent<> HasResources;
    engine::AuthoredEvent<> OutOfResources;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_resource", _resource);
        f("HasResources", HasResources);
        f("OutOfResources", OutOfResources);
    }

private:
    void ResourceChanged();

    engine::Ref<Resource> _resource;
    engine::Subscription _changed;
};

}  // namespace game
