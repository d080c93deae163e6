/*
 * Turns balance changes into quest progress. BindCurrency notes each balance and subscribes Track
 * to its changes; Track passes the difference from the noted balance to the quests of that
 * currency, then notes the new one. Without that first note, the next change would count the whole
 * balance as earned.
 */
#include "progression/quests/TrackCurrenciesForQuests.h"

#include "core/save/GamePersistence.h"
#include "engine/serialization/Register.h"
#include "progression/quests/QuestProgressionComponent.h"

#include <algorithm>
#include <cstdint>

namespace game {

ENGINE_COMPONENT(TrackCurrenciesForQuests);

void TrackCurrenciesForQuests::OnEnable() {
    _dataBound = GamePersistence::DataBound.Subscribe(this, [this] { BindCurrency(); });
    if (GamePersistence* save = GamePersistence::Instance.Get(); save && save->Bound()) BindCurrency();
}

void TrackCurrenciesForQuests::OnDisable() {
    _dataBound.Reset();
    _coinsChanged.Reset();
    _gemsChanged.Reset();
}

void TrackCurrenciesForQuests::BindCurrency() {
    // This can run again on a later bind, so the old subscriptions go before the balances are
    // noted afresh.
    _coinsChanged.Reset();
    _gemsChanged.Reset();
    if (Currency* coins = _coins.Get()) {
        _currentCoins = coins->Value();
        _coinsChanged = coins->Changed.Subscribe(this, [this] { Track(_coins.Get(), _currentCoins, _coinQuests); });
    }
    if (Currency* gems = _gems.Get()) {
        _currentGems = gems->Value();
        _gemsChanged = gems->Changed.Subscribe(this, [this] { Track(_gems.Get(), _currentGems, _gemQuests); });
    }
}

void TrackCurrenciesForQuests::Track(Currency* currency, int& remembered,
                                     const std::vector<engine::Ref<QuestProgressionComponent>>& quests) {
    // Wide, so a swing across the whole 32-bit range does not overflow.
    const int64_t wide = int64_t{currency->Value()} - remembered;
    // From 2,000,000,000 to -2,000,000,000 the change is -4,000,000,000, which is clamped to
    // -2,147,483,648.
    const auto delta = static_cast<int32_t>(std::clamp<int64_t>(wide, INT32_MIN, INT32_MAX));
    for (const auto& ref : quests) {
        QuestProgressionComponent* quest = ref.Get();
        if (!quest || !quest->CurrentlyOnQuest()) continue;
        if (auto* counter = dynamic_cast<IntGameFlag*>(quest->QuestObjective().GameFlag())) counter->Modify(delta);
    }
    // Moves on even if no quest counted the change, so a quest that starts later does not receive
    // it.
    remembered = currency->Value();
}

}  // namespace game
