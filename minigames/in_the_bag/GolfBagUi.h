#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// The bag picture of the clubs overlay: its opening, where a club's grip goes in, and its
/// front, drawn over the clubs inside.
class GolfBagUi : public engine::Component {
public:
    engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    engine::RectTransform* InnerBag() const { return _innerBag.Get(); }
    engine::RectTransform* OutterBag() const { return _outterBag.Get(); }
    /// Where a club goes among the bag's children: just behind the front.
    int BehindFrontIndex() const;

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("InnerBag", _innerBag);
        f("OutterBag", _outterBag);
    }

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::RectTransform> _innerBag;
    engine::Ref<engine::RectTransform> _outterBag;
};

}  // namespace game
