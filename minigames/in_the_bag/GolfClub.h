#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "minigames/in_the_bag/GolfClubData.h"

#include <vector>

namespace game {

class GolfBagUi;

/// A club of the clubs overlay, dragged by its grip into the bag picture. While the grip is in
/// the bag's opening the club slides behind the bag's front and cannot leave the opening's
/// width; let go there with the club over the bag, it is in the bag for good.
class GolfClub : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    /// How far the grip stays from either side of the opening, and the club from the canvas's
    /// sides.
    static constexpr float kOpeningMargin = 15.0f;
    static constexpr float kCanvasMargin = 20.0f;
    static constexpr float kDragScale = 1.1f;

    /// A club was let go in the bag.
    static inline engine::Event<GolfClub*> OnInTheBag;

    const std::vector<engine::Ref<engine::GameObject>>& Heads() const { return _heads; }
    engine::RectTransform* GolfHead() const { return _golfHead.Get(); }
    engine::RectTransform* Butt() const { return _butt.Get(); }
    engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    int HeadIndex() const { return _headIndex; }
    /// +1 or -1, as the head is flipped.
    float HeadDirection() const;
    bool ButtIn() const { return _buttIn; }
    bool InTheBag() const { return _inTheBag; }
    /// The transform the club's score shows over: its first head picture (or the club).
    engine::Transform* ScoreTransform() const;
    /// The overlay's bag picture.
    static GolfBagUi* GolfBag();

    /// A random head (never the last picture, unless it is the only one), flipped either way.
    void SetHead();
    void SetHead(int head, float direction);
    /// Lays the club as the record says (in the bag: behind its front).
    void Bind(const GolfClubData& data);
    /// A loose club again, with a new head.
    void Reset();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Heads", _heads);
        f("GolfHead", _golfHead);
        f("HeadIndex", _headIndex);
        f("Butt", _butt);
    }

private:
    engine::Canvas* ClubCanvas();
    /// The carrier is put just behind the bag's front.
    static void CarryBehindFront(engine::Transform* hand, const GolfBagUi* bag);

    std::vector<engine::Ref<engine::GameObject>> _heads;
    engine::Ref<engine::RectTransform> _golfHead;
    int _headIndex = 0;
    engine::Ref<engine::RectTransform> _butt;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Canvas> _canvas;
    bool _buttIn = false;
    bool _inTheBag = false;
};

}  // namespace game
