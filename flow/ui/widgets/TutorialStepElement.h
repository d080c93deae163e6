/*
 * Keeps references to an image and a text that are saved with the component, and fills both from
 * the step given to Bind.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/tutorial/TutorialStep.h"

namespace game {

/// Shows one tutorial page: its picture and its description.
class TutorialStepElement : public engine::Component {
public:
    void Bind(const TutorialStep& step);

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_thumbnail", _thumbnail);
        f("_description", _description);
    }

private:
    // May be unset: Bind then skips the picture.
    engine::Ref<engine::Image> _thumbnail;
    engine::Ref<engine::Text> _description;
};

}  // namespace game
