/*
 * Runs one score pop-up from binding to its own destruction. Awake records the label's resting
 * colour and position, Bind stores what to show and whom to follow, and AddScore starts the
 * animation. Tween callbacks then lead from the fade-in to FadeOut and on to Finish, while
 * LateUpdate keeps the element placed over the followed object. A hiding screen or a disable jumps
 * straight to Finish.
 */
#include "flow/minigame/ScoreElement.h"

#include "core/utils/CanvasPositioningExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "flow/ui/UIView.h"
#include "flow/ui/UIViewAnimated.h"

#include <fmt/format.h>

namespace game {

ENGINE_COMPONENT(ScoreElement);

namespace {

constexpr float kRiseSeconds = 0.5f;
constexpr float kFadeInSeconds = 0.3f;
constexpr float kHoldSeconds = 0.6f;
constexpr float kFadeOutSeconds = 0.2f;

}  // namespace

void ScoreElement::Awake() {
    _rectTransform = gameObject()->GetComponent<engine::RectTransform>();
    _canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    engine::Transform* parent = transform()->parent();
    // The parent's rect is the area Follow keeps the pop-up inside; without one the position is
    // not limited.
    _parentTransform = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (engine::Text* label = _scoreLabel.Get()) {
        _initialColor = label->color();
        if (auto* rect = label->rectTransform()) _initialPosition = rect->anchoredPosition();
        label->SetText("");
    }
    // A pop-up lives on its screen: when the screen hides, it goes.
    engine::Transform* above = transform()->parent();
    UIViewAnimated* view = above ? above->gameObject()->GetComponentInParent<UIViewAnimated>() : nullptr;
    if (view) _viewHiding = view->OnBeginHide.Subscribe(this, [this] { Finish(); });
}

void ScoreElement::OnDisable() { Finish(); }

void ScoreElement::Bind(ScoreType type, int score, engine::Transform* follow, StreakType streakType) {
    _scoreType = type;
    _streakType = streakType;
    _score = score;
    _transform = follow;
    _followOnScreen = follow && OnScreen(*follow);
    // AddScore reads the score type and streak type, so both are stored before this call.
    AddScore(score);
    Follow();
}

void ScoreElement::SetColor(const engine::Color& color) {
    if (engine::Text* label = _scoreLabel.Get()) label->SetColor(color);
}

void ScoreElement::AddScore(int score) {
    engine::Text* label = _scoreLabel.Get();
    if (!label) return;
    switch (_scoreType) {
        case ScoreType::Subtract: SetColor(_negativeColor); break;
        case ScoreType::Bonus: SetColor(_bonusColor); break;
        case ScoreType::Add: SetColor(_initialColor); break;
    }
    if (engine::Image* icon = _icon.Get()) {
        icon->gameObject()->SetActive(_streakType != StreakType::None);
        if (_streakType == StreakType::Lost) icon->SetSprite(_streakLostIcon);
        if (_streakType == StreakType::Add) icon->SetSprite(_streakUpIcon);
    }
    engine::RectTransform* rect = label->rectTransform();
    // Fade and rise run on different targets, the label and its rect, so both are stopped before a
    // repeated show starts over from the resting position.
    engine::Tweening::Kill(label);
    if (rect) {
        engine::Tweening::Kill(rect);
        rect->SetAnchoredPosition(_initialPosition);
    }
    label->SetText("");
    // Zeroed after the colour is chosen, so the fade-in starts from an invisible label.
    label->SetAlpha(0.0f);
    // The minus sign comes with the number itself: 5 reads "+5" and -3 reads "-3". A score of 0
    // leaves the text blank, yet the animation and clean-up still run.
    if (score > 0) label->SetText(fmt::format("+{}", score));
    if (score < 0) label->SetText(fmt::format("{}", score));
    if (rect) engine::Tweening::AnchorPosY(rect, _offset, kRiseSeconds);
    // The callback holds a Ref and looks the element up again, because the element may be gone by
    // the time the tween completes.
    engine::Ref<ScoreElement> self = this;
    engine::Tweening::Fade(label, 1.0f, kFadeInSeconds)->OnComplete([self] {
        if (ScoreElement* element = self.Get()) element->FadeOut();
    });
}

void ScoreElement::FadeOut() {
    engine::Text* label = _scoreLabel.Get();
    if (!label) return;
    engine::Ref<ScoreElement> self = this;
    // The hold is a delay on this tween: 0.3 s of fading in, 0.6 s of waiting and 0.2 s of fading
    // out give about 1.1 s in total.
    engine::Tweening::Fade(label, 0.0f, kFadeOutSeconds)->SetDelay(kHoldSeconds)->OnComplete([self] {
        if (ScoreElement* element = self.Get()) element->Finish();
    });
}

void ScoreElement::Finish() {
    // The fade's end, a hiding screen and a disable can all arrive here, so later calls do nothing
    // once destruction is pending.
    if (IsDestroyPending()) return;
    if (engine::Text* label = _scoreLabel.Get()) {
        if (auto* rect = label->rectTransform()) rect->SetAnchoredPosition(_initialPosition);
        label->SetText("");
    }
    engine::Object::Destroy(gameObject());
}

void ScoreElement::LateUpdate() { Follow(); }

bool ScoreElement::OnScreen(const engine::Transform& followed) {
    // A score over a screen overlay's piece: its position is already a screen point.
    auto* rect = followed.gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    return canvas && canvas->isScreenSpace();
}

void ScoreElement::Follow() {
    engine::Transform* followed = _transform.Get();
    engine::RectTransform* rect = _rectTransform.Get();
    if (!followed || !rect) return;
    glm::vec3 p = _followOnScreen ? CanvasPositioningExtensions::ScreenToCanvasPosition(_canvas.Get(), followed->position())
                                      : CanvasPositioningExtensions::WorldToCanvasPosition(_canvas.Get(), followed->position());
    engine::Text* label = _scoreLabel.Get();
    // The margin is twice the label's width and serves both axes. With a label 80 wide and a
    // parent spanning -400 to 400, x is held between -240 and 240.
    const float margin = 2.0f * (label && label->rectTransform() ? label->rectTransform()->rect().width : 0.0f);
    if (engine::RectTransform* parent = _parentTransform.Get()) {
        engine::Rect area = parent->rect();
        const glm::vec2 lo = area.min(), hi = area.max();
        if (p.x <= lo.x + margin) p.x = lo.x + margin;
        if (p.x >= hi.x - margin) p.x = hi.x - margin;
        if (p.y <= lo.y + margin) p.y = lo.y + margin;
        if (p.y >= hi.y - margin) p.y = hi.y - margin;
    }
    rect->SetAnchoredPosition({p.x, p.y});
    // The identity rotation keeps the text upright however the pop-up's parents are turned.
    rect->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace game
