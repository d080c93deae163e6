#include "minigames/total_tank/TotalTankDescrution.h"

#include "engine/serialization/Register.h"

#include <string>

namespace game {

ENGINE_COMPONENT(TotalTankDescrution);

void TotalTankDescrution::Start() {
    MinigameManager::Start();
    ChargeButton* button = _chargeButton.Get();
    if (!button) return;
    engine::Ref<Tank> tank = _playerTank;
    button->Bind([tank] { return tank && tank->CanShoot(); }, [tank] { return tank ? tank->ChargeAmount() : 0.0f; });
}

void TotalTankDescrution::EnterGameplay() {
    MinigameManager::EnterGameplay();
    _score = 0;
    ShowScore();
    _destroyedSubscriptions.clear();
    for (const auto& ref : _jeeps) {
        if (Jeep* jeep = ref.Get()) _destroyedSubscriptions.push_back(jeep->Destroyed.Subscribe(this, [this](Jeep* j) { AddScore(j); }));
    }
    if (game::GameTimer* timer = GameTimer()) timer->StartTimer(0.0f);
}

void TotalTankDescrution::AddScore(Jeep*) {
    ++_score;
    ShowScore();
}

void TotalTankDescrution::ShowScore() {
    if (engine::Text* label = _scoreLabel.Get()) label->SetText(std::to_string(_score));
}

void TotalTankDescrution::Gameplay() {
    if (Tank* tank = _playerTank.Get()) tank->Tick();
}

void TotalTankDescrution::ExitGameplay() {
    if (BoolGameFlag* flag = _gameFlag.Get(); flag && !flag->Value()) flag->Set(true);
    _destroyedSubscriptions.clear();
}

// Leaving by a scene name would skip the door's arrival, its placement and the save: the
// base leaves through the exit door (or the episode's next round) as every minigame does.
void TotalTankDescrution::Complete() { MinigameManager::Complete(); }

}  // namespace game
