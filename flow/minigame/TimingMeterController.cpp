/*
 * Runs a timing meter from Bind to its closing. Bind places the zones, starts the Sweep routine
 * that moves the marker, opens the screen and registers the tap. SendResults judges the marker and
 * sets the tapped flag, which ends the sweep; the routine then waits, raises MeterFinish and goes
 * back to the previous view. Stop cancels the sweep and the opening of the screen, which run as
 * separate routines.
 */
#include "flow/minigame/TimingMeterController.h"

#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/ui/UIManager.h"
#include "world/interaction/InteractionManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(TimingMeterController);

namespace {

/// The meter's tap: a press while its cooldown runs is not taken (the button shows it spent,
/// and a finger landing in the meter's first moments must not settle it).
class MeterTap : public game::Interaction {
public:
    using Interaction::Interaction;
    void Action() override {
        if (!OnCooldown()) Interaction::Action();
    }
};

}  // namespace

void TimingMeterController::Start() {
    // The tap exists only from Start on; a Bind before that shows the meter without registering
    // one.
    _interaction = std::make_unique<MeterTap>(_interactionType.Get(), [this] { SendResults(); }, kTapCooldown);
}

void TimingMeterController::OnDestroy() {
    StaticInstance::OnDestroy();
    // The interaction manager is handed a raw pointer, so the tap is taken off it before this
    // object frees it.
    Withdraw();
}

void TimingMeterController::Update() {
    // The cooldown advances only through this call, so without it the tap would stay blocked.
    if (_interaction && _interaction->OnCooldown()) _interaction->HandleCooldown();
    if (engine::Input::GetKeyDown(engine::KeyCode::T)) SendResults();
}

float TimingMeterController::Width(const engine::RectTransform* rect) { return rect ? rect->rect().width : 0.0f; }

void TimingMeterController::Bind(MeterHit values) {
    // A sweep still running would raise a second finish and a second way back.
    if (_routine.IsRunning()) StopRoutine(_routine);
    _tapped = false;
    _visible = true;
    if (engine::Text* label = _hitLabel.Get()) label->gameObject()->SetActive(false);
    // An okay zone wider than the bar's free stretch would leave no place to put it.
    const float a = std::clamp(static_cast<float>(values.OkayPercent) * 0.01f, 0.0f, 1.0f - 2.0f * kOffset);
    const float g = std::max(0.0f, static_cast<float>(values.GreatPercent) * 0.01f);
    // The start leaves kOffset free at both ends. With an okay zone of 30 percent, a is 0.3 and s
    // falls between 0.03 and 0.67.
    const float s = engine::Random::Range(kOffset, 1.0f - kOffset - a);
    const float full = Width(_fullArea.Get());
    if (engine::RectTransform* okay = _okayArea.Get()) okay->SetSizeDelta({a * full - _rangePixelOffset / 2.0f, okay->sizeDelta().y});
    if (engine::RectTransform* great = _greatArea.Get())
        great->SetSizeDelta({g * full - _rangePixelOffset / 2.0f, great->sizeDelta().y});
    if (engine::RectTransform* okay = _okayArea.Get())
        okay->SetAnchoredPosition({s * Width(_okayBounds.Get()) + _rangePixelOffset, 0.0f});
    _okayRange = {s, s + a};
    // The great zone shares the okay zone's middle: with s 0.2, a 0.3 and g 0.1, okay spans 0.2 to
    // 0.5 and great 0.3 to 0.4.
    _greatRange = {s + a / 2.0f - g / 2.0f, s + a / 2.0f + g / 2.0f};
    MeterActive.Raise();
    _routine = StartRoutine(Sweep(values.Speed));
    ShowScreen();
    if (_interaction) {
        _interaction->StartCooldown();
        if (InteractionManager* interactions = InteractionManager::Instance.Get()) interactions->AddInteraction(_interaction.get());
    }
}

engine::Routine TimingMeterController::Sweep(float speed) {
    float t = 0.0f;
    bool up = engine::Random::Value() > 0.5f;
    while (!_tapped) {
        // Speed is the number of seconds for one pass, so a larger value moves the marker more
        // slowly. Each completed pass turns the direction round.
        if (t > speed) {
            t = 0.0f;
            up = !up;
        }
        t += engine::Time::deltaTime;
        // A speed of zero would divide by zero; progress is then 1, and the marker jumps from end
        // to end each frame.
        const float progress = speed > 0.0f ? t / speed : 1.0f;
        if (engine::Slider* slider = _slider.Get()) slider->SetValue(std::clamp(up ? progress : 1.0f - progress, 0.0f, 1.0f));
        co_await engine::Wait::Frame();
    }
    co_await engine::Wait::Seconds(kCloseDelay);
    MeterFinish.Raise();
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionToPreviousView(false);
}

PLACEMENT TimingMeterController::Judge(float v) const {
    // Great is tested first because it normally lies inside okay. With great at 0.3 to 0.4 and
    // okay at 0.2 to 0.5, 0.405 is still GREAT, 0.505 is OKAY and 0.52 is MISS.
    if (_greatRange.x - kBuffer <= v && v <= _greatRange.y + kBuffer) return PLACEMENT::GREAT;
    if (_okayRange.x - kBuffer <= v && v <= _okayRange.y + kBuffer) return PLACEMENT::OKAY;
    return PLACEMENT::MISS;
}

void TimingMeterController::SendResults() {
    engine::Slider* slider = _slider.Get();
    const float v = slider ? slider->value() : 0.0f;
    // Sweep sees this flag when it next resumes and leaves its loop, so the marker stays where it
    // was judged.
    _tapped = true;
    const PLACEMENT result = Judge(v);
    if (engine::Text* label = _hitLabel.Get()) {
        label->SetText(PlacementName(result) + "!");
        label->SetColor(result == PLACEMENT::GREAT ? _greatColor : result == PLACEMENT::OKAY ? _okayColor : _missColor);
        label->gameObject()->SetActive(true);
    }
    MeterResult.Raise(result);
    Withdraw();
}

void TimingMeterController::Withdraw() {
    if (InteractionManager* interactions = InteractionManager::Instance.Get(); interactions && _interaction)
        interactions->RemoveInteraction(_interaction.get());
}

void TimingMeterController::ShowScreen() {
    if (_showRoutine.IsRunning()) StopRoutine(_showRoutine);
    // Run here rather than on the registry, so a Stop before the screen is up can call it off.
    if (UIManager* ui = UIManager::Instance.Get()) _showRoutine = StartRoutine(ui->TransitionViewRoutine(_config.Get(), {}));
}

void TimingMeterController::Stop() {
    if (_routine.IsRunning()) StopRoutine(_routine);
    // No tap may stay on the button to report to whoever listens later.
    Withdraw();
    // While the opening routine runs, cancelling it is enough, and going back a view as well could
    // leave the wrong screen.
    if (_showRoutine.IsRunning()) {
        StopRoutine(_showRoutine);
        _visible = false;
        return;
    }
    UIManager* ui = UIManager::Instance.Get();
    // The meter's view may already have been replaced, so going back is done only while it is the
    // active one.
    if (ui && ui->ViewIsActive(_config.Get())) Hide();
}

void TimingMeterController::Hide() {
    _visible = false;
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionToPreviousView(false);
}

}  // namespace game
