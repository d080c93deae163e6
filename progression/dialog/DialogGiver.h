#pragma once

#include "core/events/GameEventListener.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/narrative/StoryAsset.h"
#include "engine/routines/Routine.h"
#include "flow/camera/CameraManager.h"
#include "flow/scenes/TransitionWorldUi.h"
#include "flow/ui/ViewConfig.h"
#include "progression/dialog/DialogTarget.h"
#include "progression/customization/CharacterReaction.h"
#include "world/interaction/InteractionBehaviour.h"

#include <string>
#include <vector>

namespace game {

class Player;

/// A spot in a zone where the player can talk: while the player stands in its trigger the
/// action button offers the talk; taking it walks the player to the giver's spot (at most 3 s)
/// and runs the conversation on the dialog screen. Its speakers are the dialog targets among
/// its children. Its own game-event listeners answer only from the start of a talk until the
/// player leaves. A talk starts once: the action is ignored while the walk-in or any
/// conversation runs.
class DialogGiver : public InteractionBehaviour {
public:
    static constexpr float kWalkInSeconds = 3.0f;
    static constexpr float kArrivalDistance = 0.15f;
    static constexpr float kTurnBackSeconds = 0.5f;

    engine::AuthoredEvent<> OnEnter;
    engine::AuthoredEvent<> OnExit;

    void Action() override { Talk(); }
    /// Starts the walk-in and, from it, the conversation.
    void Talk();
    /// The runner's call once the conversation is over: the player walks free again, the
    /// world label shows and the giver's cameras are released.
    virtual void FinishDialog();
    /// The player has left: the talk leaves the button and the speakers turn back.
    void EndConversation();
    /// The current speaker talks (or stops); nothing without one.
    void TargetTalk(bool talking);
    /// The speaker of that name becomes current and its camera is switched to; a name no
    /// target bears is logged and leaves no current speaker.
    void SetCamera(const std::string& speakerName);
    /// The first speaker of that name plays the reaction; a visible reaction for a name no
    /// target bears is logged and the conversation goes on.
    void TriggerReaction(const std::string& speakerName, CharacterReaction reaction);
    /// Collects the active dialog targets among the children.
    void GetActiveTargets();
    void SetText(engine::narrative::StoryAsset* dialog) { _dialog = dialog; }
    void SetLookAt(bool lookAt) { _lookAt = lookAt; }

    engine::narrative::StoryAsset* Dialog() const { return _dialog.Get(); }
    /// The screen a conversation of this giver ends on, instead of the scene's default one.
    ViewConfig* OverrideView() const { return _overrideView.Get(); }
    void SetOverrideView(ViewConfig* view) { _overrideView = view; }
    bool LookAt() const { return _lookAt; }
    /// The player is inside the trigger.
    bool PlayerInside() const { return _look; }
    bool WalkingIn() const { return _walkingIn; }
    DialogTarget* CurrentTarget() const { return _currentTarget.Get(); }
    std::vector<DialogTarget*> Targets() const;
    game::CameraManager& CameraManager() { return _cameraManager; }

    void Awake() override;
    void Update() override;
    void OnDisable() override { _walkingIn = false; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_dialog", _dialog);
        f("_targetLocation", _targetLocation);
        f("lookAt", _lookAt);
        f("CameraManager", _cameraManager);
        f("_worldUi", _worldUi);
        f("OnEnter", OnEnter);
        f("OnExit", OnExit);
        f("OverrideView", _overrideView);
    }
    template <class M>
    static void Methods(M& m) {
        InteractionBehaviour::Methods(m);
        m("Talk", &DialogGiver::Talk);
        m("FinishDialog", &DialogGiver::FinishDialog);
        m("EndConversation", &DialogGiver::EndConversation);
        m("SetLookAt", &DialogGiver::SetLookAt);
        m("SetText", &DialogGiver::SetTextFromAuthoredCall);
    }

protected:
    Player* FindPlayer();
    /// A talk may start: the runner is there and neither a walk-in nor a conversation runs.
    bool CanTalk() const;

private:
    engine::Routine WalkIn();
    void EnableListeners(bool enabled);
    DialogTarget* TargetNamed(const std::string& speakerName) const;
    void SetTextFromAuthoredCall(engine::AssetRef<engine::narrative::StoryAsset> dialog) { _dialog = dialog.Get(); }

    engine::AssetRef<engine::narrative::StoryAsset> _dialog;
    engine::Ref<engine::Transform> _targetLocation;
    bool _lookAt = true;
    game::CameraManager _cameraManager;
    engine::Ref<TransitionWorldUi> _worldUi;
    engine::AssetRef<ViewConfig> _overrideView;

    std::vector<engine::Ref<DialogTarget>> _targets;
    engine::Ref<DialogTarget> _currentTarget;
    engine::Ref<Player> _player;
    std::vector<engine::Ref<GameEventListener>> _eventListeners;
    bool _look = false;
    bool _walkingIn = false;
};

}  // namespace game
