/*
 * Runs a talk spot from the moment the player enters its trigger until they leave. Entering offers
 * the interaction; Talk then starts the WalkIn routine, which brings the player over, turns on the
 * camera and the event listeners, and hands the story to the DialogController. While the story
 * runs, speakers are looked up by name among the child targets cached in Awake, and SetCamera
 * chooses the one TargetTalk animates. Two flags steer this: _walkingIn blocks a second start, and
 * _look lets Update turn the speakers.
 */
#include "progression/dialog/DialogGiver.h"

#include "core/game/PlayerTag.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "progression/dialog/DialogController.h"
#include "progression/dialog/DialogTarget.h"
#include "world/character/Player.h"

#include <glm/glm.hpp>

namespace game {

ENGINE_COMPONENT(DialogGiver);

void DialogGiver::Awake() {
    InteractionBehaviour::Awake();
    GetActiveTargets();
    if (_targets.empty()) engine::Log::Error("The dialog giver '{}' has no active dialog target among its children", gameObject()->Path());
    FindPlayer();
    // The first child target is current by default, so TargetTalk has a speaker before any
    // SetCamera call.
    _currentTarget = _targets.empty() ? nullptr : _targets.front().Get();
    for (GameEventListener* listener : gameObject()->GetComponents<GameEventListener>()) _eventListeners.emplace_back(listener);
    EnableListeners(false);
}

void DialogGiver::GetActiveTargets() {
    // Emptied first so that a repeated call rebuilds the list instead of adding each target twice.
    // The current target is left as it was.
    _targets.clear();
    for (DialogTarget* target : gameObject()->GetComponentsInChildren<DialogTarget>()) _targets.emplace_back(target);
}

std::vector<DialogTarget*> DialogGiver::Targets() const {
    std::vector<DialogTarget*> targets;
    for (const auto& ref : _targets) {
        // A ref whose target no longer exists yields null and is dropped, so callers can use the
        // returned pointers unchecked.
        if (DialogTarget* target = ref.Get()) targets.push_back(target);
    }
    return targets;
}

Player* DialogGiver::FindPlayer() {
    // Found again when missing: the player may come into the scene after the giver woke.
    if (!_player) _player = engine::FindObjectOfType<Player>();
    return _player.Get();
}

void DialogGiver::EnableListeners(bool enabled) {
    for (const auto& ref : _eventListeners) {
        if (GameEventListener* listener = ref.Get()) listener->SetEnabled(enabled);
    }
}

void DialogGiver::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    // A turn-back from an earlier exit may still be running; left alive, it would pull against the
    // rotation Update sets each frame.
    for (DialogTarget* target : Targets()) engine::Tweening::Kill(target->transform());
    OnEnter.Invoke();
    _look = true;
    AddInteraction();
}

void DialogGiver::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    _look = false;
    EndConversation();
}

void DialogGiver::EndConversation() {
    RemoveInteraction();
    for (DialogTarget* target : Targets()) {
        // The initial pose is an optional that stays empty until the target's own Awake has run.
        if (target->InitialTransform()) {
            engine::Tweening::Rotate(target->transform(), target->InitialTransform()->EulerAngle, kTurnBackSeconds);
        }
    }
    EnableListeners(false);
    OnExit.Invoke();
}

void DialogGiver::Update() {
    if (!_lookAt || !_look) return;
    // Reads the cached ref rather than FindPlayer, which would search the scene every frame while
    // there is no player.
    Player* player = _player.Get();
    if (!player) return;
    const glm::vec3 position = player->transform()->position();
    for (DialogTarget* target : Targets()) target->RotateTowardsTarget(position);
}

bool DialogGiver::CanTalk() const {
    DialogController* controller = DialogController::Instance.Get();
    if (!controller) {
        engine::Log::Error("The dialog giver '{}' cannot talk: there is no dialog controller", gameObject()->Path());
        return false;
    }
    // The two checks cover different stretches: _walkingIn the approach of this giver, before the
    // dialog opens, and IsOpen a conversation that any giver started.
    if (_walkingIn || controller->IsOpen()) {
        engine::Log::Info("The dialog giver '{}' is asked to talk while a conversation is under way; ignored", gameObject()->Path());
        return false;
    }
    return true;
}

void DialogGiver::Talk() {
    if (!CanTalk()) return;
    // Hidden only once the talk is accepted. FinishDialog shows it again, or WalkIn does when the
    // dialog cannot start.
    if (TransitionWorldUi* label = _worldUi.Get()) label->Hide();
    StartRoutine(WalkIn());
}

// Waits frame by frame until the player is within kArrivalDistance or the time runs out, then
// starts the dialog either way. Without a player or a spot, arrival is never true and the full
// wait passes. With frames of 0.5 s the timer reads 3.0 after six waits, which is not yet above
// the limit, so the seventh wait ends it at 3.5.
engine::Routine DialogGiver::WalkIn() {
    _walkingIn = true;
    float timer = 0.0f;
    engine::Ref<engine::Transform> spot = _targetLocation;
    if (Player* player = FindPlayer(); player && spot) player->MoveTo(spot.Get(), false);
    _cameraManager.SetCamera();
    EnableListeners(true);
    while (true) {
        // Resolved anew after each wait, because the player can disappear while the routine is
        // suspended.
        Player* player = _player.Get();
        const bool arrived = player && spot && glm::distance(player->transform()->position(), spot->position()) <= kArrivalDistance;
        if (arrived || timer > kWalkInSeconds) break;
        timer += engine::Time::deltaTime;
        co_await engine::Wait::Frame();
    }
    // From here on the controller's IsOpen, not this flag, is what makes CanTalk refuse.
    _walkingIn = false;
    DialogController* controller = DialogController::Instance.Get();
    if (!controller || !controller->StartDialog(this, _dialog.Get())) {
        // Someone else's conversation got the screen first: let go of what the walk-in took.
        _cameraManager.Reset();
        if (TransitionWorldUi* label = _worldUi.Get()) label->Show();
    }
}

void DialogGiver::FinishDialog() {
    if (Player* player = FindPlayer()) player->FinishMove();
    if (TransitionWorldUi* label = _worldUi.Get()) label->Show();
    _cameraManager.Reset();
}

void DialogGiver::TargetTalk(bool talking) {
    if (DialogTarget* target = _currentTarget.Get()) target->Talk(talking);
}

DialogTarget* DialogGiver::TargetNamed(const std::string& speakerName) const {
    for (DialogTarget* target : Targets()) {
        if (target->Name() == speakerName) return target;
    }
    return nullptr;
}

void DialogGiver::SetCamera(const std::string& speakerName) {
    // Assigned even when the lookup fails, so a following TargetTalk does nothing instead of
    // animating the previous speaker.
    _currentTarget = TargetNamed(speakerName);
    DialogTarget* target = _currentTarget.Get();
    if (!target) {
        engine::Log::Error("<color=red>Dialog Target " + speakerName + " not set in lists</color>");
        return;
    }
    _cameraManager.SetCamera(target->Camera());
}

void DialogGiver::TriggerReaction(const std::string& speakerName, CharacterReaction reaction) {
    DialogTarget* target = TargetNamed(speakerName);
    if (!target) {
        // Talk plays no reaction animation, so a missing speaker loses nothing and is passed over
        // quietly.
        if (reaction != CharacterReaction::Talk) {
            engine::Log::Error("The dialog giver '{}' has no dialog target named '{}' to react", gameObject()->Path(), speakerName);
        }
        return;
    }
    target->Reaction(reaction);
}

}  // namespace game
