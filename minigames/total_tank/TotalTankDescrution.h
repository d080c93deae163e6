#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/ui/Text.h"
#include "flow/hud/ChargeButton.h"
#include "flow/minigame/MinigameManager.h"
#include "minigames/total_tank/Jeep.h"
#include "minigames/total_tank/Tank.h"

#include <vector>

namespace game {

/// The gallery's older manager, kept for scenes built on it (none ship): it counts destroyed
/// jeeps on a label, which nothing raises, and leaves through the exit door as every run does.
class TotalTankDescrution : public MinigameManager {
public:
    int Score() const { return _score; }

    /// One more destroyed jeep on the label.
    void AddScore(Jeep* jeep);
    using MinigameManager::AddScore;

    void Start() override;
    /// Done: the next episode round in the episode mode, otherwise the exit door.
    void Complete() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("_playerTank", _playerTank);
        f("_chargeButton", _chargeButton);
        f("_jeeps", _jeeps);
        f("_gameFlag", _gameFlag);
        f("_scoreLabel", _scoreLabel);
    }

protected:
    void EnterGameplay() override;
    void SubscribeToEvents() override {}
    void UnsubscribeToEvents() override {}
    /// Only the tank's tick: no streak timer and no Prankels.
    void Gameplay() override;
    void ExitGameplay() override;

private:
    void ShowScore();

    engine::Ref<Tank> _playerTank;
    engine::Ref<ChargeButton> _chargeButton;
    std::vector<engine::Ref<Jeep>> _jeeps;
    engine::AssetRef<BoolGameFlag> _gameFlag;
    int _score = 0;
    engine::Ref<engine::Text> _scoreLabel;
    std::vector<engine::Subscription> _destroyedSubscriptions;
};

}  // namespace game
