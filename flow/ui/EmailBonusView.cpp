/*
 * Offers the e-mail sign-up and rewards it, with _emailSubmittedFlag deciding whether it is still
 * due. When the save is bound, SetEmailButton either hides the bonus button or resets the screen
 * and wires its buttons. From there the bonus button opens the view, the submit button leads to
 * SubmitEmail, and the exit button restores the default view and clears the form.
 */
#include "flow/ui/EmailBonusView.h"

#include "core/engagement/EngagementManager.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/serialization/Register.h"
#include "engine/services/EngagementService.h"
#include "flow/ui/EmailValidator.h"
#include "flow/ui/UIManager.h"

namespace game {

ENGINE_COMPONENT(EmailBonusView);

void EmailBonusView::OnEnable() {
    _dataBound = GamePersistence::DataBound.Subscribe(this, [this] { SetEmailButton(); });
}

// Pairs with OnEnable, so disabling and enabling again leaves a single subscription.
void EmailBonusView::OnDisable() { _dataBound.Reset(); }

void EmailBonusView::ReportSignUp(bool done) {
    engine::EngagementService::Instance().SetCustomAttribute(kSignUpAttribute, std::string(done ? "Yes" : "No"));
}

void EmailBonusView::BindButton(engine::Button* button, const engine::Object* owner, std::function<void()> action) {
    if (!button) return;
    // SetEmailButton can run again on a later bind of the save; clearing first keeps one press
    // from running the action twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(owner, std::move(action));
}

void EmailBonusView::SetActive(const engine::Ref<engine::GameObject>& object, bool active) const {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

void EmailBonusView::SetEmailButton() {
    BoolGameFlag* submitted = _emailSubmittedFlag.Get();
    // A missing flag counts as not signed up, so the offer stays open.
    const bool signedUp = submitted && submitted->Value();
    ReportSignUp(signedUp);
    if (signedUp) {
        if (engine::Button* bonus = _bonusButton.Get()) bonus->gameObject()->SetActive(false);
        // Leaves before the wiring below, as the hidden bonus button is what would open the view.
        return;
    }
    HideError();
    SetActive(_submitContainer, true);
    SetActive(_submittedContainer, false);
    BindButton(_bonusButton.Get(), this, [this] {
        if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_uiView.Get());
    });
    BindButton(_emailSubmittedButton.Get(), this, [this] { SubmitEmail(); });
    BindButton(_exitButton.Get(), this, [this] { Exit(); });
}

void EmailBonusView::Exit() {
    if (UIManager* ui = UIManager::Instance.Get()) ui->SetDefaultView();
    HideError();
    // Clears the field without running its change listeners.
    if (engine::InputField* input = _input.Get()) input->SetTextWithoutNotify("");
}

void EmailBonusView::ShowError(const char* message) {
    engine::Text* error = _errorStateText.Get();
    if (!error) return;
    error->SetText(message);
    // Errors are shown and hidden through alpha alone, so the old text remains until the next
    // message.
    error->SetAlpha(1.0f);
}

void EmailBonusView::HideError() {
    if (engine::Text* error = _errorStateText.Get()) error->SetAlpha(0.0f);
}

void EmailBonusView::SubmitEmail() {
    // A missing input field is checked as an empty address. The address is tested before the
    // terms, so one message shows at a time.
    const std::string email = _input ? _input->text() : std::string();
    if (!EmailValidator::IsValidEmail(email)) {
        ShowError(kInvalidEmail);
        return;
    }
    // A missing toggle counts as terms not accepted.
    if (!_toggle || !_toggle->isOn()) {
        ShowError(kTermsNotAccepted);
        return;
    }
    HideError();
    // Both checks have passed, and from here the sign-up counts as done: a missing manager is
    // logged, and the steps below still run.
    if (BoolGameFlag* submitted = _emailSubmittedFlag.Get()) submitted->Set(true);
    if (EngagementManager* engagement = EngagementManager::Instance.Get()) {
        engagement->SubscribeToEmailList(email);
    } else {
        engine::Log::Error("No EngagementManager is running; the address is not subscribed");
    }
    ReportSignUp(true);
    if (engine::Button* bonus = _bonusButton.Get()) bonus->gameObject()->SetActive(false);
    SetActive(_submitContainer, false);
    SetActive(_submittedContainer, true);
    if (Reward* reward = _reward.Get()) reward->Claim(false);
}

}  // namespace game
