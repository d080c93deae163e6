#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/minigame/ScoreType.h"
#include "flow/minigame/StreakType.h"

#include <glm/glm.hpp>

#include <string>

namespace game {

/// A floating score pop-up: follows the scoring object on screen (held two label widths
/// inside the screen's edges), shows the signed points in a colour by kind with a streak icon,
/// rises and fades in, waits, fades out and destroys itself. It goes at once when its screen
/// hides.
class ScoreElement : public engine::Component {
public:
    static engine::Color DefaultNegativeColor() { return engine::Color::FromRgb(241, 16, 58); }
    static engine::Color DefaultBonusColor() { return engine::Color::FromRgb(255, 235, 4); }

    void Bind(ScoreType type, int score, engine::Transform* follow, StreakType streakType);
    /// Shows (or shows again) a number.
    void AddScore(int score);
    void SetColor(const engine::Color& color);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_scoreLabel", _scoreLabel);
        f("_offset", _offset);
        f("_negativeColor", _negativeColor);
        f("_bonusColor", _bonusColor);
        f("_icon", _icon);
        f("_streakUpIcon", _streakUpIcon);
        f("_streakLostIcon", _streakLostIcon);
    }

private:
    void Follow();
    /// Whether the followed object is a piece of a screen-space canvas.
    static bool OnScreen(const engine::Transform& followed);
    void FadeOut();
    void Finish();

    engine::Ref<engine::Text> _scoreLabel;
    float _offset = 0.0f;
    int _score = 0;
    glm::vec2 _initialPosition{0.0f};
    engine::Color _negativeColor = DefaultNegativeColor();
    engine::Color _bonusColor = DefaultBonusColor();
    ScoreType _scoreType = ScoreType::Add;
    engine::Ref<engine::Image> _icon;
    std::string _streakUpIcon;
    std::string _streakLostIcon;
    StreakType _streakType = StreakType::None;
    engine::Ref<engine::Transform> _transform;
    bool _followOnScreen = false;
    engine::Color _initialColor = engine::Color::White();
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::RectTransform> _parentTransform;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Subscription _viewHiding;
};

}  // namespace game
