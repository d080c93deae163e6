/*
 * Offers the player a recharge of the camera battery while it is still charging. A bound save
 * triggers CheckBattery, which shows or hides the offer by the time left in EpisodeManager; Update
 * then keeps the countdown current and hides the offer when it runs out. Buying takes the price,
 * ends the wait and marks the free recharge as used, so later ones cost the full amount.
 */
#include "flow/episode/EpisodeRecharge.h"

#include "core/save/GamePersistence.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "flow/episode/EpisodeManager.h"
#include "flow/scenes/SceneTransitionManager.h"

#include <fmt/format.h>

namespace game {

ENGINE_COMPONENT(EpisodeRecharge);

namespace {

std::chrono::system_clock::duration Remaining() {
    EpisodeManager* episodes = EpisodeManager::Instance.Get();
    // With no manager the time is negative, which counts as charged, so nothing is offered.
    return episodes ? episodes->TimeRemaining() : -std::chrono::seconds(1);
}

bool Charged(std::chrono::system_clock::duration remaining) {
    return std::chrono::duration<double>(remaining).count() < 0.0;
}

}  // namespace

std::string EpisodeRecharge::FormatTimeLeft(std::chrono::system_clock::duration remaining) {
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(remaining).count();
    // Only the minutes beyond full hours are kept, and seconds are cut off: 5 h 30 min 59 s reads
    // "5h 30m".
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(remaining).count() % 60;
    return fmt::format("{}h {}m", hours, minutes);
}

void EpisodeRecharge::Awake() {
    if (engine::GameObject* container = _buttonContainer.Get()) container->SetActive(false);
    if (engine::Button* button = _purchaseButton.Get()) button->onClick.AddListener(this, [this] { BuyRecharge(); });
}

void EpisodeRecharge::OnEnable() {
    // Kept for the life of the panel: the first bind may come while it is hidden.
    if (!_dataBound.IsActive()) _dataBound = GamePersistence::DataBound.Subscribe(this, [this] { CheckBattery(); });
}

bool EpisodeRecharge::Shown() const {
    engine::GameObject* container = _buttonContainer.Get();
    return container && container->activeSelf();
}

void EpisodeRecharge::CheckBattery() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    // The offer belongs to the minigame info, so without that on screen the check changes nothing.
    if (!scenes || !scenes->MinigameInfoShowing()) return;
    if (Charged(Remaining())) {
        Hide();
    } else {
        Show();
    }
}

void EpisodeRecharge::BindPrice(bool full) {
    CurrencyElement* price = _priceElement.Get();
    if (!price) return;
    // The free recharge is shown as a price of 0 in the same currency.
    price->Bind(full ? _cost : Cost(0, _cost.Currency.Get()));
}

void EpisodeRecharge::WriteTimer() {
    engine::Text* timer = _timer.Get();
    if (!timer) return;
    timer->gameObject()->SetActive(false);
    timer->SetText(FormatTimeLeft(Remaining()));
    timer->gameObject()->SetActive(true);
}

void EpisodeRecharge::Show() {
    BoolGameFlag* battery = _cameraBattery.Get();
    // Without a battery there is nothing to recharge, and an offer already on screen is left
    // alone.
    if (!battery || !battery->Value() || Shown()) return;
    BoolGameFlag* freeUsed = _freeRechargeUsedFlag.Get();
    BindPrice(freeUsed && freeUsed->Value());
    WriteTimer();
    if (engine::GameObject* container = _buttonContainer.Get(); container && !Charged(Remaining())) container->SetActive(true);
}

void EpisodeRecharge::Hide() {
    if (engine::GameObject* container = _buttonContainer.Get()) container->SetActive(false);
}

void EpisodeRecharge::Update() {
    if (!Shown()) return;
    if (engine::Text* timer = _timer.Get()) {
        timer->SetText(FormatTimeLeft(Remaining()));
        timer->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Remaining()).count() % 60;
    // Whole seconds are cut toward zero, so the offer outlasts the charge by up to a second: -0.4
    // s gives 0 and stays, -1.2 s gives -1 and hides.
    if (seconds < 0) Hide();
}

void EpisodeRecharge::BuyRecharge() {
    BoolGameFlag* freeUsed = _freeRechargeUsedFlag.Get();
    const bool paid = freeUsed && freeUsed->Value();
    const int price = paid ? _cost.Amount : 0;
    game::Currency* currency = _cost.Currency.Get();
    // Tested before anything changes, so a player who can't pay loses nothing. Even the free
    // recharge needs a currency assigned.
    if (!currency || currency->Value() < price) return;
    currency->Modify(-price);
    ResetTimer();
    // Set only after the price was worked out, or the free recharge itself would be charged for.
    if (freeUsed && !freeUsed->Value()) freeUsed->Set(true);
    BindPrice(true);
    if (CurrencyElement* element = _priceElement.Get()) {
        element->gameObject()->SetActive(false);
        element->gameObject()->SetActive(true);
    }
    Hide();
}

void EpisodeRecharge::ResetTimer() {
    if (EpisodeManager* episodes = EpisodeManager::Instance.Get()) episodes->SetTimer(0);
}

void EpisodeRecharge::SetEpisodeTimer() {
    // Starts a full wait again, as long as the current battery level requires.
    if (EpisodeManager* episodes = EpisodeManager::Instance.Get()) episodes->SetTimer(episodes->GetBatteryLifespan());
}

}  // namespace game
