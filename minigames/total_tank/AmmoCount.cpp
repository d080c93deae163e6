/*
 * Shows a resource's current and maximum amounts as text, such as "3 / 10".
 */
#include "minigames/total_tank/AmmoCount.h"

#include "engine/serialization/Register.h"

#include <fmt/format.h>

namespace game {

ENGINE_COMPONENT(AmmoCount);

void AmmoCount::Update() {
    engine::Text* text = _text.Get();
    Resource* resource = _resource.Get();
    if (!text || !resource) return;
    // Unchanged values return here, so the string is formatted and set only on a change.
    if (resource->Current() == _shownCurrent && resource->Max() == _shownMax) return;
    _shownCurrent = resource->Current();
    _shownMax = resource->Max();
    text->SetText(fmt::format("{} / {}", _shownCurrent, _shownMax));
}

}  // namespace game
