#pragma once

#include "core/singletons/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "flow/tutorial/TutorialStep.h"
#include "flow/ui/UIView.h"
#include "flow/ui/widgets/TutorialStepElement.h"

#include <string>
#include <vector>

namespace game {

/// Fills and opens the tutorial screen: a short book of pages with left and right arrows and
/// one action button whose caption the caller chooses ("Play!", "Back", "Resume").
class TutorialManager : public Singleton<TutorialManager> {
public:
    /// Raised when the action button closes the tutorial.
    engine::Event<> Closed;

    /// The action button; a caller may replace its action after Show.
    engine::Button* Button() const { return _button.Get(); }
    int CurrentIndex() const { return _currentIndex; }

    /// Fills the screen without opening it; the action button goes back to the previous screen
    /// and raises Closed.
    void Bind(const std::string& tutorialName, std::vector<TutorialStep> steps, const std::string& buttonText);
    /// Fills and opens the screen.
    void Show(const std::string& tutorialName, std::vector<TutorialStep> steps, const std::string& buttonText);
    /// -1 the previous page, +1 the next; never past the first or last page.
    void NextStep(int direction);
    void LeftButtonEnabled(bool enabled);
    void RightButtonEnabled(bool enabled);

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("_tutorialNameLabel", _tutorialNameLabel);
        f("_tutorialStepElement", _tutorialStepElement);
        f("_button", _button);
        f("_buttonLabel", _buttonLabel);
        f("_view", _view);
        f("_leftArrow", _leftArrow);
        f("_rightArrow", _rightArrow);
        f("_leftCanvasGroup", _leftCanvasGroup);
        f("_rightCanvasGroup", _rightCanvasGroup);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("NextStep", &TutorialManager::NextStep);
    }

private:
    void ShowPage();
    static void SetArrow(engine::Button* arrow, engine::CanvasGroup* group, bool enabled);

    engine::Ref<engine::Text> _tutorialNameLabel;
    engine::Ref<TutorialStepElement> _tutorialStepElement;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _buttonLabel;
    engine::Ref<UIView> _view;
    engine::Ref<engine::Button> _leftArrow;
    engine::Ref<engine::Button> _rightArrow;
    engine::Ref<engine::CanvasGroup> _leftCanvasGroup;
    engine::Ref<engine::CanvasGroup> _rightCanvasGroup;
    std::vector<TutorialStep> _tutorialSteps;
    int _currentIndex = 0;
};

}  // namespace game
