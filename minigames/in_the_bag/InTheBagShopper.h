#pragma once

#include "core/statemachine/IState.h"
#include "core/statemachine/StateMachine.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "minigames/in_the_bag/GolfBag.h"
#include "progression/customization/CharacterDefinition.h"
#include "world/character/Character.h"
#include "world/character/Player.h"
#include "world/npc/paths/PathingController.h"
#include "world/npc/states/LookAtState.h"
#include "world/npc/states/LookAtWaypointTargetState.h"
#include "world/npc/states/MoveToState.h"
#include "world/npc/states/MoveToWaypointState.h"
#include "world/stealth/AwarenessController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

/// A shopper strolling along a shopping path with a golf bag on its back, stopping to look at
/// the points of interest. At ALERT it turns to the player and its bag is withdrawn; fully
/// aware it is outraged (which costs the player points), runs out of the shop by the exit
/// furthest east and comes back as a new shopper in another outfit, with an empty bag and a
/// calm meter, on the same path. The run's manager ticks it, hands it its paths and holds it
/// still while the clubs overlay is open.
class InTheBagShopper : public engine::Component {
public:
    static constexpr float kOutrageSeconds = 1.5f;

    /// The shopper has walked its whole path and wants another.
    static inline engine::Event<InTheBagShopper*> ReadyForNextPath;

    /// A state that runs an action as it is entered and is finished after a time.
    class ActionState : public qvtools::statemachine::IState {
    public:
        ActionState(std::function<void()> action, float duration) : _action(std::move(action)), _duration(duration) {}
        void OnEnter() override;
        void Tick() override;
        void OnExit() override {}
        bool IsFinished() const { return _timer >= _duration; }

    private:
        std::function<void()> _action;
        float _duration;
        float _timer = 0.0f;
    };

    PathingController* Path() const { return _pathing.Get(); }
    GolfBag* Bag() const { return _golfBag.Get(); }
    AwarenessController* Awareness() const { return _awareness.Get(); }
    game::Character* Character() const { return _character.Get(); }
    const std::vector<engine::Ref<engine::Transform>>& Exits() const { return _exits; }
    const std::vector<engine::AssetRef<CharacterDefinition>>& Outfits() const { return _outfits; }
    bool Exiting() const { return _exiting; }
    bool Paused() const { return _pause; }
    /// The state's name ("PathingState", "OutrageState"...), empty before the first Init.
    std::string CurrentState() const;
    qvtools::statemachine::StateMachine* StateMachine() const { return _stateMachine.get(); }

    /// Starts a life on the path: a new outfit, an empty bag and a calm meter.
    void Init(PathingController* path);
    /// Walks another path from now on (its completion is not listened to).
    void SetPathingController(PathingController* path);
    void Pause();
    void Unpause();
    /// One gameplay frame: the machine, then the bag's cooldown, then the meter; nothing while
    /// paused.
    void Tick();
    void HandlePathComplete();

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_golfBag", _golfBag);
        f("_awareness", _awareness);
        f("_exits", _exits);
        f("_outfits", _outfits);
    }

private:
    bool FinishedLooking();
    bool IsComplete();
    bool NoticesPlayer();
    bool Flee();
    bool ReachedExit();
    engine::Transform* EasternmostExit() const;
    void WearNewOutfit();
    void ListenToPath(PathingController* path);
    void BuildStates(PathingController* path);
    void AddTransitions();

    engine::Ref<GolfBag> _golfBag;
    engine::Ref<AwarenessController> _awareness;
    engine::Ref<PathingController> _pathing;
    std::vector<engine::Ref<engine::Transform>> _exits;
    std::vector<engine::AssetRef<CharacterDefinition>> _outfits;
    std::unique_ptr<qvtools::statemachine::StateMachine> _stateMachine;
    engine::Ref<game::Character> _character;
    engine::Ref<game::Player> _player;
    bool _exiting = false;
    bool _pause = false;
    bool _complete = false;
    /// The exit reached: the new life starts once the machine's tick is over.
    bool _newLifePending = false;
    engine::Subscription _pathComplete;

    std::unique_ptr<MoveToWaypointState> _pathingState;
    std::unique_ptr<LookAtWaypointTargetState> _lookAtPointState;
    std::unique_ptr<ActionState> _outrageState;
    std::unique_ptr<MoveToState> _moveToExit;
    std::unique_ptr<MoveToState> _moveToState;
    std::unique_ptr<LookAtState> _lookAtPlayerState;
};

}  // namespace game
