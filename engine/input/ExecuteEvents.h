#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {

/// Delivery of UI notifications to the components that implement a handler interface. Only
/// active and enabled components take part.
class ExecuteEvents {
public:
    /// Calls fn(handler) on every handler of the interface on the object; false when none.
    template <class Handler, class Fn>
    static bool Execute(GameObject* target, Fn fn) {
        if (!target) return false;
        std::vector<Ref<Component>> components;
        for (const auto& c : target->Components()) components.emplace_back(c.get());
        bool handled = false;
        for (auto& ref : components) {
            Component* c = ref.Get();
            auto* handler = dynamic_cast<Handler*>(c);
            if (!handler || !c->isActiveAndEnabled() || c->IsDestroyPending()) continue;
            fn(*handler);
            handled = true;
        }
        return handled;
    }

    template <class Handler>
    static bool CanHandle(const GameObject* go) {
        for (const auto& c : go->Components()) {
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroyPending()) return true;
        }
        return false;
    }

    /// The nearest object, from the given one upwards, with a handler of the interface.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* start) {
        for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
            if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
        }
        return nullptr;
    }

    /// Execute on the nearest handler upwards; returns the object that handled it, or null.
    template <class Handler, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* start, Fn fn) {
        GameObject* target = GetEventHandler<Handler>(start);
        if (target) Execute<Handler>(target, fn);
        return target;
    }
};

}  // namespace engine
