#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "flow/ui/UIView.h"
#include "progression/rewards/Reward.h"

namespace game {

/// The e-mail sign-up: offered until the player has signed up, it checks the address and the
/// terms box, subscribes the address and pays its bonus once.
class EmailBonusView : public engine::Component {
public:
    static constexpr const char* kSignUpAttribute = "Completed Sign-up";
    static constexpr const char* kInvalidEmail = "Invalid email Format";
    static constexpr const char* kTermsNotAccepted = "Must accept terms and conditions";

    /// Once the save is bound: reports the sign-up state and offers the screen if it is due.
    void SetEmailButton();
    /// The submit button.
    void SubmitEmail();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_input", _input);
        f("_toggle", _toggle);
        f("_bonusButton", _bonusButton);
        f("_emailSubmittedButton", _emailSubmittedButton);
        f("_errorStateText", _errorStateText);
        f("_exitButton", _exitButton);
        f("_emailSubmittedFlag", _emailSubmittedFlag);
        f("_uiView", _uiView);
        f("_submitContainer", _submitContainer);
        f("_submittedContainer", _submittedContainer);
        f("_reward", _reward);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("SubmitEmail", &EmailBonusView::SubmitEmail);
    }

private:
    void ShowError(const char* message);
    void HideError();
    void Exit();
    void SetActive(const engine::Ref<engine::GameObject>& object, bool active) const;
    static void ReportSignUp(bool done);
    static void BindButton(engine::Button* button, const engine::Object* owner, std::function<void()> action);

    engine::Ref<engine::InputField> _input;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Button> _bonusButton;
    engine::Ref<engine::Button> _emailSubmittedButton;
    engine::Ref<engine::Text> _errorStateText;
    engine::Ref<engine::Button> _exitButton;
    engine::AssetRef<BoolGameFlag> _emailSubmittedFlag;
    engine::Ref<UIView> _uiView;
    engine::Ref<engine::GameObject> _submitContainer;
    engine::Ref<engine::GameObject> _submittedContainer;
    engine::AssetRef<Reward> _reward;
    engine::Subscription _dataBound;
};

}  // namespace game
