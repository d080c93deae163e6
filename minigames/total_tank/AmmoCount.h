#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "world/resources/Resource.h"

namespace game {

/// The ammunition label: "current / maximum" of its resource.
class AmmoCount : public engine::Component {
public:
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_text", _text);
        f("_resource", _resource);
    }

private:
    engine::Ref<engine::Text> _text;
    engine::Ref<Resource> _resource;
    // The label is written again only when a count changes.
    int _shownCurrent = -1;
    int _shownMax = -1;
};

}  // namespace game
