/*
 * Lets a club be dragged on the overlay and slid into the bag. A drag hangs the club on the
 * overlay's hand and moves the hand, not the club. Two flags carry the state: _buttIn says the
 * grip is in the opening and may change during a drag, while _inTheBag is set on release and
 * blocks further drags until Bind or Reset changes it. Bind restores a club from a stored record.
 */
#include "minigames/in_the_bag/GolfClub.h"

#include "core/utils/RandomDraw.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "minigames/drag_overlay/DragOverlay.h"
#include "minigames/in_the_bag/GolfBagUi.h"
#include "minigames/in_the_bag/InTheBagClubController.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(GolfClub);

namespace {

engine::Transform* HandOf(const InTheBagClubController* overlay) {
    engine::RectTransform* hand = overlay ? overlay->Hand() : nullptr;
    return hand ? hand->transform() : nullptr;
}

}  // namespace

void GolfClub::Awake() {
    _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    _canvas = _rectTransform ? _rectTransform->canvas() : nullptr;
    SetHead();
}

engine::Canvas* GolfClub::ClubCanvas() {
    // Awake may run before the club has a canvas above it, so the lookup is tried again until it
    // succeeds.
    if (!_canvas && _rectTransform) _canvas = _rectTransform->canvas();
    return _canvas.Get();
}

GolfBagUi* GolfClub::GolfBag() {
    InTheBagClubController* overlay = InTheBagClubController::Instance.Get();
    return overlay ? overlay->GolfBagUI() : nullptr;
}

float GolfClub::HeadDirection() const {
    engine::RectTransform* head = _golfHead.Get();
    // The direction is not stored; it is read back from the sign of the scale that SetHead wrote.
    return head && head->transform()->localScale().y < 0.0f ? -1.0f : 1.0f;
}

engine::Transform* GolfClub::ScoreTransform() const {
    engine::GameObject* first = _heads.empty() ? nullptr : _heads.front().Get();
    return first ? first->transform() : transform();
}

// --- heads ---

void GolfClub::SetHead() {
    _headIndex = RandomDraw::IndexButLast(static_cast<int>(_heads.size()));
    const float direction = engine::Random::Value() > 0.5f ? 1.0f : -1.0f;
    SetHead(_headIndex, direction);
}

void GolfClub::SetHead(int head, float direction) {
    _headIndex = head;
    for (size_t i = 0; i < _heads.size(); ++i) {
        // An index outside the list hides every head.
        if (engine::GameObject* picture = _heads[i].Get()) picture->SetActive(static_cast<int>(i) == head);
    }
    if (engine::RectTransform* golfHead = _golfHead.Get()) golfHead->transform()->SetLocalScale({1.0f, direction, 1.0f});
}

// --- records ---

void GolfClub::Bind(const GolfClubData& data) {
    _inTheBag = data.InTheBag;
    GolfBagUi* bag = _inTheBag ? GolfBag() : nullptr;
    if (bag) {
        // The parent is set before the position below, because the stored position is local to the
        // bag.
        DragOverlay::KeepPlaceUnder(transform(), bag->transform());
        DragOverlay::SetSiblingIndexClamped(transform(), bag->BehindFrontIndex());
        // As it was let go.
        transform()->SetLocalScale(glm::vec3(1.0f));
    }
    SetHead(data.HeadIndex, data.HeadDirection);
    transform()->SetLocalPosition(data.Position);
}

void GolfClub::Reset() {
    _buttIn = false;
    _inTheBag = false;
    SetHead();
}

// --- dragging ---

void GolfClub::CarryBehindFront(engine::Transform* hand, const GolfBagUi* bag) {
    if (hand && bag) DragOverlay::SetSiblingIndexClamped(hand, bag->BehindFrontIndex());
}

void GolfClub::OnBeginDrag(engine::PointerEventData& eventData) {
    if (_inTheBag) return;
    InTheBagClubController* overlay = InTheBagClubController::Instance.Get();
    engine::Transform* hand = HandOf(overlay);
    if (!hand) return;
    glm::vec2 point;
    // The hand goes to the pointer before the club is hung on it, so the club starts there and not
    // where the last drag ended.
    if (DragOverlay::CanvasPoint(ClubCanvas(), eventData.position, point)) DragOverlay::PlaceAt(hand, ClubCanvas(), point);
    hand->SetAsLastSibling();
    transform()->SetParent(hand, false);
    transform()->SetAsLastSibling();
    transform()->SetLocalPosition(glm::vec3(0.0f));
    if (GolfBagUi* bag = overlay->GolfBagUI()) transform()->SetRotation(bag->transform()->rotation());
    transform()->SetLocalScale(glm::vec3(kDragScale));
}

void GolfClub::OnDrag(engine::PointerEventData& eventData) {
    if (_inTheBag) return;
    InTheBagClubController* overlay = InTheBagClubController::Instance.Get();
    engine::Transform* hand = HandOf(overlay);
    GolfBagUi* bag = overlay ? overlay->GolfBagUI() : nullptr;
    if (!hand || !bag) return;
    if (_buttIn) CarryBehindFront(hand, bag);

    engine::Canvas* canvas = ClubCanvas();
    glm::vec2 point;
    if (!DragOverlay::CanvasPoint(canvas, eventData.position, point)) return;
    if (_buttIn) {
        // The grip slides along the opening, never through its sides.
        engine::RectTransform* inner = bag->InnerBag();
        // The opening's width limits y on both sides of zero: a width of 200 with a margin of 20
        // would allow -80 to 80. An opening narrower than its margins makes half negative, and
        // std::clamp must not get crossed bounds, so the grip is held at 0.
        const float half = (inner ? inner->rect().width : 0.0f) * 0.5f - kOpeningMargin;
        point.y = half >= 0.0f ? std::clamp(point.y, -half, half) : 0.0f;
        // Going in needs the opening, but coming out needs the butt to be off the whole bag, so
        // the state does not flicker at the opening's edge. The hand has not moved yet, so this
        // tests where the last drag event left it.
        if (!DragOverlay::Covers(bag->RectTransform(), _butt ? _butt->transform() : transform())) {
            _buttIn = false;
            hand->SetAsLastSibling();
        }
    }
    const engine::Rect area = DragOverlay::CanvasRect(canvas);
    // Min over max stays defined even on a canvas narrower than both margins, where the right-hand
    // limit wins.
    point.x = std::min(std::max(point.x, area.x + kCanvasMargin), area.x + area.width - kCanvasMargin);
    DragOverlay::PlaceAt(hand, canvas, point);

    // This has to follow PlaceAt, as it tests the butt at its new place.
    if (DragOverlay::Covers(bag->InnerBag(), _butt ? _butt->transform() : transform())) {
        _buttIn = true;
        CarryBehindFront(hand, bag);
    }
}

void GolfClub::OnEndDrag(engine::PointerEventData&) {
    if (_inTheBag) return;
    InTheBagClubController* overlay = InTheBagClubController::Instance.Get();
    GolfBagUi* bag = overlay ? overlay->GolfBagUI() : nullptr;
    // With the grip in, the club comes to rest under the bag, otherwise under the overlay itself;
    // either way it leaves the hand.
    engine::RectTransform* rest = _buttIn && bag ? bag->RectTransform() : (overlay ? overlay->Rect() : nullptr);
    if (rest) DragOverlay::KeepPlaceUnder(transform(), rest->transform());
    if (_buttIn && bag) {
        // A club let go with its grip in but its own position off the bag stays under the bag
        // without counting as in it, and can be dragged again.
        if (DragOverlay::Covers(bag->RectTransform(), transform())) {
            // The flag is set before the event so listeners find it true, though the sibling order
            // and scale are settled only afterwards.
            _inTheBag = true;
            OnInTheBag.Raise(this);
        }
        DragOverlay::SetSiblingIndexClamped(transform(), bag->BehindFrontIndex());
    }
    transform()->SetLocalScale(glm::vec3(1.0f));
}

}  // namespace game
