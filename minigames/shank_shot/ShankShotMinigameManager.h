#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/IntGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "flow/kits/golf/GolfGreen.h"
#include "flow/minigame/MinigameManager.h"
#include "minigames/shank_shot/ShankShotGolferController.h"

#include <string>
#include <vector>

namespace game {

class GolfBall;

/// The shank shot run: golfers putt their way round a course of greens while the player, with
/// the golf kit's aim, knocks their balls into the holes. A ball sunk by anyone but its owner
/// scores; a golfer sinking its own costs points. A Prankel throws in extra balls.
class ShankShotMinigameManager : public MinigameManager {
public:
    static constexpr int kPuttProBalls = 20;

    const std::vector<engine::Ref<ShankShotGolferController>>& Golfers() const { return _golfers; }
    const std::vector<engine::Ref<GolfGreen>>& Greens() const { return _greens; }
    const std::vector<engine::Ref<GolfGreen>>& AvailableGreens() const { return _availableGreens; }
    int BallsInHole() const { return _ballsInHole; }
    int GolferBallsInHole() const { return _golferBallsInHole; }
    engine::GameObject* Cart() const { return _cart.Get(); }

    /// The run framework's common lines, then shank shot's own (intro, greens, golfers).
    std::vector<std::string> ContentProblems(const SceneInfo* scene) const override;

    void OnBallInHole(GolfBall* ball);
    void OnGolferBallInHole(GolfBall* ball);
    /// Every golfer back at its start and set going on a random green.
    void InitialSpawn();
    /// A green of the whole course, drawn evenly without taking it (golfers may share one);
    /// none, logged, without greens.
    GolfGreen* DrawGreen() const;
    /// The green a golfer moves on to: the one it leaves goes back to the pool's end, and a
    /// green is drawn evenly from the pool and taken out of it.
    GolfGreen* GetNewGreen(GolfGreen* currentGreen);

    void ShowDiorama() override;
    /// A scene that lacks something a run needs is refused: logged, and no run starts.
    void Start() override;

    template <class F>
    void Fields(F& f) {
        MinigameManager::Fields(f);
        f("Golfers", _golfers);
        f("Greens", _greens);
        f("_golfBallerFlag", _golfBallerFlag);
        f("_ballBlockerFlag", _ballBlockerFlag);
        f("_puttProFlag", _puttProFlag);
        f("_cart", _cart);
    }

protected:
    void SubscribeToEvents() override;
    void UnsubscribeToEvents() override;
    void Intro() override;
    void Gameplay() override;
    void ExitGameplay() override {}
    void HandleGameFlags() override;

private:
    std::vector<engine::Ref<ShankShotGolferController>> _golfers;
    std::vector<engine::Ref<GolfGreen>> _greens;
    std::vector<engine::Ref<GolfGreen>> _availableGreens;
    engine::AssetRef<IntGameFlag> _golfBallerFlag;
    engine::AssetRef<BoolGameFlag> _ballBlockerFlag;
    engine::AssetRef<BoolGameFlag> _puttProFlag;
    engine::Ref<engine::GameObject> _cart;
    int _ballsInHole = 0;
    int _golferBallsInHole = 0;

    engine::Subscription _ballInHoleSubscription;
    engine::Subscription _golferBallInHoleSubscription;
};

}  // namespace game
