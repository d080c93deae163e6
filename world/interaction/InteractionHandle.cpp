/*
 * Holds an interaction through a reference to its engine object, casting to the object on the way
 * in and back to the interface on the way out.
 */
#include "world/interaction/InteractionHandle.h"

#include "engine/Log.h"

namespace game {

InteractionHandle::InteractionHandle(IInteraction* interaction) : _object(dynamic_cast<engine::Object*>(interaction)) {
    if (interaction && !_object) engine::Log::Error("An interaction that is not an engine object cannot be held");
}

IInteraction* InteractionHandle::Get() const { return dynamic_cast<IInteraction*>(_object.Get()); }

bool InteractionHandle::Is(const IInteraction* interaction) const {
    auto* object = dynamic_cast<const engine::Object*>(interaction);
    // A null interaction matches nothing, not even an empty handle.
    return object && object->Handle() == _object.Handle();
}

}  // namespace game
