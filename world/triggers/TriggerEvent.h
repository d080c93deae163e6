#pragma once

#include "core/game/PlayerTag.h"
#include "engine/core/Component.h"
#include "engine/events/AuthoredEvent.h"

#include <string>

namespace game {

/// A trigger volume that raises its authored lists when a collider with one tag enters or
/// leaves it, and can destroy its own object on the first entry. Other tags are ignored. The
/// base of the zones and score targets that react to the player; they extend both handlers.
class TriggerEvent : public engine::Component {
public:
    engine::AuthoredEvent<> TriggerEnter;
    engine::AuthoredEvent<> TriggerExit;

    /// Tag when the override is set, else the default tag ("Player").
    const std::string& TriggerTag() const { return _tagOverride ? _tag : _defaultTag; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("TriggerEnter", TriggerEnter);
        f("TriggerExit", TriggerExit);
        f("TagOverride", _tagOverride);
        f("DestroyOnEnter", _destroyOnEnter);
        f("Tag", _tag);
        f("_tag", _defaultTag);
    }

private:
    bool _tagOverride = false;
    bool _destroyOnEnter = false;
    std::string _tag;
    std::string _defaultTag = kPlayerTag;
};

}  // namespace game
