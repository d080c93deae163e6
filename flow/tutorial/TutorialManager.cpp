/*
 * Shows a tutorial one page at a time, with _currentIndex as the position in _tutorialSteps. Bind
 * resets the position, stores the steps and rewires the action button; Show does the same, then
 * switches the view and updates the analytics parameters. NextStep moves the position, after which
 * ShowPage hands the step to the page element and both arrows are set to match.
 */
#include "flow/tutorial/TutorialManager.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/AnalyticsParam.h"
#include "engine/serialization/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/ui/UIManager.h"
#include "flow/ui/UIView.h"
#include "flow/ui/widgets/TutorialStepElement.h"

#include <algorithm>
#include <cctype>

namespace game {

ENGINE_COMPONENT(TutorialManager);

namespace {

constexpr float kDisabledArrowAlpha = 0.3f;
constexpr const char* kTutorialPage = "mini game tutorial";

std::string Lower(std::string text) {
    // Taking each character as unsigned char matters because std::tolower is undefined for
    // negative values other than EOF. The text is lowered byte by byte.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void TutorialManager::Start() {
    // The arrow listeners are added once here and read the current steps when pressed, so Bind
    // need not touch them.
    if (engine::Button* left = _leftArrow.Get()) left->onClick.AddListener(this, [this] { NextStep(-1); });
    LeftButtonEnabled(false);
    if (engine::Button* right = _rightArrow.Get()) right->onClick.AddListener(this, [this] { NextStep(1); });
}

// The button and its group are each optional; the group also dims the arrow.
void TutorialManager::SetArrow(engine::Button* arrow, engine::CanvasGroup* group, bool enabled) {
    if (arrow) arrow->SetInteractable(enabled);
    if (group) {
        group->SetAlpha(enabled ? 1.0f : kDisabledArrowAlpha);
        group->SetInteractable(enabled);
    }
}

void TutorialManager::LeftButtonEnabled(bool enabled) { SetArrow(_leftArrow.Get(), _leftCanvasGroup.Get(), enabled); }

void TutorialManager::RightButtonEnabled(bool enabled) { SetArrow(_rightArrow.Get(), _rightCanvasGroup.Get(), enabled); }

void TutorialManager::ShowPage() {
    TutorialStepElement* element = _tutorialStepElement.Get();
    // An empty tutorial fails the range test at index 0, so the element keeps what it showed
    // before.
    if (element && _currentIndex >= 0 && _currentIndex < static_cast<int>(_tutorialSteps.size()))
        element->Bind(_tutorialSteps[static_cast<size_t>(_currentIndex)]);
}

void TutorialManager::Bind(const std::string& tutorialName, std::vector<TutorialStep> steps, const std::string& buttonText) {
    _currentIndex = 0;
    LeftButtonEnabled(false);
    // The size has to be read before steps is moved into _tutorialSteps below.
    RightButtonEnabled(steps.size() > 1);
    if (engine::Text* title = _tutorialNameLabel.Get()) title->SetText(tutorialName);
    _tutorialSteps = std::move(steps);
    ShowPage();
    if (engine::Text* caption = _buttonLabel.Get()) caption->SetText(buttonText);
    if (engine::Button* button = _button.Get()) {
        // Also drops an action that a caller put there after an earlier Show, and keeps repeated
        // binds from stacking.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [this] {
            // The return to the previous view is requested before Closed is raised, so listeners
            // act after that request.
            if (UIManager* manager = UIManager::Instance.Get()) manager->TransitionToPreviousView(true);
            Closed.Raise();
        });
    }
}

void TutorialManager::Show(const std::string& tutorialName, std::vector<TutorialStep> steps, const std::string& buttonText) {
    Bind(tutorialName, std::move(steps), buttonText);
    if (UIManager* manager = UIManager::Instance.Get()) manager->TransitionView(_view.Get());
    // Only the parameters: the page view itself goes with the next event sent.
    AnalyticsManager::UpdateParam(AnalyticsParam::PageName, kTutorialPage);
    // A tutorial named "Ball Run" gives "mini game tutorial|ball run".
    AnalyticsManager::UpdateParam(AnalyticsParam::ContentTitle, std::string(kTutorialPage) + "|" + Lower(tutorialName));
}

void TutorialManager::NextStep(int direction) {
    // With three pages last is 2: +1 from page 1 reaches 2 and disables the right arrow, and a
    // further +1 returns early. Without pages last is -1 and both directions return. The bounds
    // are tested before the move, so a step must be a single page.
    const int last = static_cast<int>(_tutorialSteps.size()) - 1;
    if (direction >= 1 && _currentIndex >= last) return;
    if (direction < 0 && _currentIndex <= 0) return;
    _currentIndex += direction;
    ShowPage();
    LeftButtonEnabled(_currentIndex != 0);
    RightButtonEnabled(_currentIndex != last);
}

}  // namespace game
