/*
 * Moves a playhead over game time and fires the hooks it passes. Play sorts the hook indices and
 * rewinds, Update advances the time, and FireUpTo walks the sorted indices from where it last
 * stopped. Hooks can call back into the player, so the playing flag and the play count are checked
 * after each one.
 */
#include "engine/animation/TimelinePlayer.h"

#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/serialization/Register.h"

#include <algorithm>
#include <numeric>

namespace engine {

ENGINE_COMPONENT(TimelinePlayer);

void TimelinePlayer::Start() {
    if (_playOnAwake && !_playing) Play();
}

void TimelinePlayer::Play() {
    _order.resize(_hooks.size());
    std::iota(_order.begin(), _order.end(), size_t{0});
    // Indices are sorted rather than the hooks, so the authored list keeps its order; hooks at
    // equal times fire in that order.
    std::stable_sort(_order.begin(), _order.end(), [this](size_t a, size_t b) { return _hooks[a].time < _hooks[b].time; });
    _next = 0;
    _time = 0.0;
    _playing = true;
    _paused = false;
    ++_playCount;
    // Hooks at time 0 belong to the first frame of the play.
    if (FireUpTo(0.0) && _duration <= 0.0f) End();
}

void TimelinePlayer::Stop() {
    if (!_playing) return;
    // Cleared before the event is raised, so a listener may start a new play without it being
    // undone here.
    _playing = false;
    _paused = false;
    Stopped.Raise(this);
}

void TimelinePlayer::Pause() {
    if (_playing) _paused = true;
}

void TimelinePlayer::Resume() { _paused = false; }

void TimelinePlayer::OnDisable() { Stop(); }

void TimelinePlayer::Update() {
    if (!_playing || _paused) return;
    _time += Time::deltaTime;
    // Hooks timed after the duration are left out: with a duration of 2 and the playhead at 2.1,
    // one at 2.05 does not fire.
    const double end = std::min(_time, static_cast<double>(_duration));
    if (!FireUpTo(end)) return;
    if (_time >= _duration) End();
}

bool TimelinePlayer::FireUpTo(double time) {
    const int play = _playCount;
    while (_next < _order.size() && _hooks[_order[_next]].time <= time) {
        // The position moves on before the hook runs, so a hook that calls Play keeps its rewind
        // to 0.
        const TimelineHook& hook = _hooks[_order[_next++]];
        Fire(hook);
        if (!_playing || play != _playCount) return false;
    }
    return true;
}

void TimelinePlayer::End() {
    _playing = false;
    Stopped.Raise(this);
}

void TimelinePlayer::Fire(const TimelineHook& hook) {
    switch (hook.kind) {
        case TimelineHookKind::Call: hook.call.Invoke(); break;
        case TimelineHookKind::AnimatorTrigger:
            if (Animator* animator = hook.animator.Get()) animator->SetTrigger(hook.trigger);
            break;
        case TimelineHookKind::Camera:
            if (VirtualCamera* camera = hook.camera.Get()) camera->SetPriority(hook.priority);
            break;
        case TimelineHookKind::Activation:
            if (GameObject* target = hook.target.Get()) target->SetActive(hook.active);
            break;
    }
}

}  // namespace engine
