#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/routines/AsyncOperation.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine {

enum class LoopType {
    /// Every loop runs from the start again.
    Restart,
    /// Every other loop runs backwards (easing backwards too).
    Yoyo,
    /// Every loop continues from where the last one ended.
    Incremental,
};

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

/// One running tween: over `duration` seconds of game time (after an optional delay) it
/// drives a value from where it was when it started (captured once the delay is over) to its
/// end, shaped by an ease (OutQuad unless set) or a curve. A tween with a target dies silently
/// when the target is destroyed. OnComplete runs once, when the last loop ends or on
/// Complete(); a kill runs nothing. Routines can co_await it: it is done once completed or
/// killed. The settings return the tween itself, so they chain.
class Tween : public AsyncOperation, public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    /// `start` captures the start value; `apply` sets the value for an eased progress (0 at the
    /// start, 1 at the end; beyond 1 for later incremental loops). Made by Tweening.
    Tween(float duration, Callback start, std::function<void(float)> apply);

    /// Changes the length of one loop; a start callback may set it from what it captures.
    TweenPtr SetDuration(float seconds);
    TweenPtr SetEase(Ease ease);
    TweenPtr SetEase(AnimationCurve curve);
    TweenPtr SetDelay(float seconds);
    /// Total number of loops; -1 loops forever.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr SetTarget(const Object* target);
    TweenPtr OnComplete(Callback callback);
    TweenPtr OnUpdate(Callback callback);

    /// Stops at once, leaving the value where it is; with complete, jumps to the end first.
    void Kill(bool complete = false);
    /// Jumps to the end value (of the last loop, or of the current one when looping forever)
    /// and completes.
    void Complete();
    void Pause() { _paused = true; }
    void Play() { _paused = false; }

    bool IsActive() const { return !_done; }
    bool IsPlaying() const { return !_done && !_paused; }
    bool IsComplete() const { return _completed; }
    float Duration() const { return _duration; }
    int CompletedLoops() const { return _completedLoops; }
    /// Whether the tween drives that object.
    bool HasTarget(const Object* target) const;
    /// The tween had a target and it is gone.
    bool TargetGone() const;

    bool IsDone() const override { return _done; }

    /// One frame of game time; the tween module calls it.
    void Advance(float deltaTime);

private:
    void Start();
    void ApplyAt(float progress, int loop);
    void Finish();
    float Shape(float t) const;

    float _duration;
    Callback _start;
    std::function<void(float)> _apply;
    Ease _ease = Ease::OutQuad;
    std::optional<AnimationCurve> _curve;
    float _delay = 0.0f;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    ObjectHandle _target;
    bool _hasTarget = false;
    Callback _onComplete;
    Callback _onUpdate;
    float _elapsed = 0.0f;
    int _completedLoops = 0;
    bool _started = false;
    bool _paused = false;
    bool _done = false;
    bool _completed = false;
};

}  // namespace engine
