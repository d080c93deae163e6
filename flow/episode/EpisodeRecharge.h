#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/currency/Cost.h"
#include "progression/currency/CurrencyElement.h"

#include <chrono>
#include <string>

namespace game {

/// The recharge offer on the record-episode door's info panel: while the camera battery
/// charges it shows the time left ("{0}h {1}m") and a recharge button whose first use is free
/// and every later one costs the authored price.
class EpisodeRecharge : public engine::Component {
public:
    /// The time left as the offer writes it: whole hours, then the minutes part.
    static std::string FormatTimeLeft(std::chrono::system_clock::duration remaining);

    bool Shown() const;
    /// Shows or hides the offer by the battery, while an info panel is open.
    void CheckBattery();
    void Show();
    void Hide();
    /// Drains the battery (for authored events).
    void SetEpisodeTimer();
    /// Pays (nothing the first time) and charges the battery; refused when the balance is short.
    void BuyRecharge();
    void ResetTimer();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("ButtonContainer", _buttonContainer);
        f("_timer", _timer);
        f("CameraBattery", _cameraBattery);
        f("_freeRechargeUsedFlag", _freeRechargeUsedFlag);
        f("_purchaseButton", _purchaseButton);
        f("_priceElement", _priceElement);
        f("_cost", _cost);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Show", &EpisodeRecharge::Show);
        m("Hide", &EpisodeRecharge::Hide);
        m("SetEpisodeTimer", &EpisodeRecharge::SetEpisodeTimer);
        m("BuyRecharge", &EpisodeRecharge::BuyRecharge);
    }

private:
    void WriteTimer();
    void BindPrice(bool full);

    engine::Ref<engine::GameObject> _buttonContainer;
    engine::Ref<engine::Text> _timer;
    engine::AssetRef<BoolGameFlag> _cameraBattery;
    engine::AssetRef<BoolGameFlag> _freeRechargeUsedFlag;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<CurrencyElement> _priceElement;
    Cost _cost;
    engine::Subscription _dataBound;
};

}  // namespace game
