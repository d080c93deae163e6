#pragma once

#include "engine/events/AuthoredEvent.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A button: a click while it is usable raises onClick (authored calls, then run-time
/// listeners).
class Button : public Selectable, public IPointerClickHandler {
public:
    AuthoredEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;

    template <class F>
    void Fields(F& f) {
        Selectable::Fields(f);
        f("onClick", onClick);
    }
};

}  // namespace engine
