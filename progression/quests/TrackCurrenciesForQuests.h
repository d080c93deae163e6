#pragma once

#include "core/flags/Currency.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"

#include <vector>

namespace game {

class QuestProgressionComponent;

/// Counts changes of the coin and gem balances into the integer objective flags of the quest
/// components that are on their objective: earning raises them, spending lowers them. It
/// tracks from the moment the save is bound, or at once when it is enabled after that (a
/// tracker in a zone scene wakes long after the one bind of the launch).
class TrackCurrenciesForQuests : public engine::Component {
public:
    /// Remembers both balances and starts listening to their changes.
    void BindCurrency();

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Coins", _coins);
        f("_coinQuests", _coinQuests);
        f("Gems", _gems);
        f("_gemQuests", _gemQuests);
    }

private:
    void Track(Currency* currency, int& remembered, const std::vector<engine::Ref<QuestProgressionComponent>>& quests);

    engine::AssetRef<Currency> _coins;
    std::vector<engine::Ref<QuestProgressionComponent>> _coinQuests;
    engine::AssetRef<Currency> _gems;
    std::vector<engine::Ref<QuestProgressionComponent>> _gemQuests;
    int _currentCoins = 0;
    int _currentGems = 0;
    engine::Subscription _dataBound;
    engine::Subscription _coinsChanged;
    engine::Subscription _gemsChanged;
};

}  // namespace game
