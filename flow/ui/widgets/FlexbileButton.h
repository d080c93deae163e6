#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "flow/ui/widgets/FlexibleButtonType.h"

namespace game {

/// A button skinned from a FlexibleButtonType, kept in step with it every frame; the border
/// shows only when the skin has one.
class FlexbileButton : public engine::Component {
public:
    static constexpr float kBackgroundPixelsPerUnit = 3.0f;

    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Background", _background);
        f("Border", _border);
        f("Type", _type);
    }

private:
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Image> _border;
    engine::AssetRef<FlexibleButtonType> _type;
};

}  // namespace game
