/*
 * Shows the active GameTimer, which it learns of on enable and from ChangeActiveTimer. Bind stores
 * the timer and adds or removes the view through UIManager, while Update reads the timer each
 * frame and writes the bars and the label. With no timer Update does nothing, so the last values
 * stay in the widgets.
 */
#include "flow/hud/GameTimerUi.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/ui/UIManager.h"

#include <cmath>

namespace game {

ENGINE_COMPONENT(GameTimerUi);

namespace {

/// What shows a slider's colour: its fill, else its own graphic.
engine::Graphic* BarOf(engine::Slider* slider) {
    if (engine::RectTransform* fill = slider->fillRect()) {
        if (auto* graphic = fill->gameObject()->GetComponent<engine::Graphic>()) return graphic;
    }
    return slider->targetGraphic();
}

}  // namespace

void GameTimerUi::OnEnable() {
    // Read directly so that Update has a timer to show without waiting for the next change event.
    _gameTimer = GameTimer::Active();
    _activeTimerChanged = GameTimer::ChangeActiveTimer.Subscribe(this, [this](GameTimer* timer) { Bind(timer); });
}

void GameTimerUi::OnDisable() {
    _activeTimerChanged.Reset();
    _gameTimer.Reset();
}

void GameTimerUi::Bind(GameTimer* timer) {
    // Stored before the manager check, so the widgets follow the new timer even when there is no
    // UIManager.
    _gameTimer = timer;
    UIManager* manager = UIManager::Instance.Get();
    if (!manager) return;
    if (timer) {
        manager->AddView(_uiView.Get());
    } else {
        manager->RemoveView(_uiView.Get());
    }
}

std::string GameTimerUi::FormatSeconds(double seconds) {
    // A frame that overshoots the end leaves a hair below zero, which reads as none left.
    auto whole = static_cast<long long>(std::llround(std::max(seconds, 0.0)));
    std::string digits = std::to_string(whole);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come form whole groups of three: "1234567"
        // gets one before the 2 and one before the 5. The test on i keeps "123" from starting with
        // a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void GameTimerUi::Update() {
    GameTimer* timer = _gameTimer.Get();
    if (!timer) return;
    float left = 1.0f - timer->Duration();
    double secondsLeft = timer->TimeLeft();
    // Compares the unrounded time, so 10.3 seconds already reads "10" but turns to the warning
    // colour only at 10.0.
    bool warning = secondsLeft <= kWarningSeconds;
    const engine::Color& barColor = warning ? _warningColor : _startColor;
    ShowProgress(_leftProgress.Get(), left, barColor);
    ShowProgress(_rightProgress.Get(), left, barColor);
    if (engine::Text* label = _timeRemainingLabel.Get()) {
        label->SetText(FormatSeconds(secondsLeft));
        const engine::Color labelColor = warning ? _warningColor : engine::Color::White();
        if (label->color() != labelColor) label->SetColor(labelColor);
    }
}

void GameTimerUi::ShowProgress(engine::Slider* slider, float left, const engine::Color& color) {
    if (!slider) return;
    slider->SetValue(left);
    engine::Graphic* bar = BarOf(slider);
    if (bar && bar->color() != color) bar->SetColor(color);
}

}  // namespace game
