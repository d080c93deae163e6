#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flow/minigame/GameTimer.h"
#include "flow/ui/UIView.h"

#include <string>

namespace game {

/// The run timer on screen: its view is up exactly while a game timer is active; two bars
/// show the share of time left and the label the seconds left, both in the warning colour
/// over the last kWarningSeconds.
class GameTimerUi : public engine::Component {
public:
    static constexpr double kWarningSeconds = 10.0;

    void Bind(GameTimer* timer);
    GameTimer* Timer() const { return _gameTimer.Get(); }
    /// Seconds as a whole number with group separators ("1,234"); never below 0.
    static std::string FormatSeconds(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_uiView", _uiView);
        f("_leftProgress", _leftProgress);
        f("_rightProgress", _rightProgress);
        f("_startColor", _startColor);
        f("_warningColor", _warningColor);
        f("_timeRemainingLabel", _timeRemainingLabel);
    }

private:
    void ShowProgress(engine::Slider* slider, float left, const engine::Color& color);

    engine::Ref<UIView> _uiView;
    engine::Ref<GameTimer> _gameTimer;
    engine::Ref<engine::Slider> _leftProgress;
    engine::Ref<engine::Slider> _rightProgress;
    engine::Color _startColor = engine::Color::White();
    engine::Color _warningColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Text> _timeRemainingLabel;
    engine::Subscription _activeTimerChanged;
};

}  // namespace game
