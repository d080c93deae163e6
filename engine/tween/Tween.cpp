/*
 * Advances a value through delay, loops and easing. Each Advance uses up the delay, captures the
 * start once, turns elapsed time into a loop number and a progress, and hands the shaped result to
 * the apply callback. Finishing and killing both set _done, after which Advance and Complete do
 * nothing; only finishing also sets _completed.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

Tween::Tween(float duration, Callback start, std::function<void(float)> apply)
    : _duration(std::max(0.0f, duration)), _start(std::move(start)), _apply(std::move(apply)) {}

TweenPtr Tween::SetDuration(float seconds) {
    _duration = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetEase(Ease ease) {
    _ease = ease;
    // Shape prefers a curve when there is one, so it must go for the ease to count.
    _curve.reset();
    return shared_from_this();
}

TweenPtr Tween::SetEase(AnimationCurve curve) {
    _curve = std::move(curve);
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    _delay = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Zero becomes one loop, and any negative count means endless.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = type;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(const Object* target) {
    _hasTarget = target != nullptr;
    _target = target ? target->Handle() : ObjectHandle{};
    return shared_from_this();
}

TweenPtr Tween::OnComplete(Callback callback) {
    _onComplete = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(Callback callback) {
    _onUpdate = std::move(callback);
    return shared_from_this();
}

bool Tween::HasTarget(const Object* target) const { return _hasTarget && target && target->Handle() == _target; }

bool Tween::TargetGone() const { return _hasTarget && !Object::Resolve(_target); }

float Tween::Shape(float t) const { return _curve ? _curve->Evaluate(t) : Easing::Evaluate(_ease, t); }

void Tween::Start() {
    if (_started) return;
    _started = true;
    if (_start) _start();
}

// Yoyo mirrors odd loops before easing: progress 0.25 is shaped at 0.75. Incremental adds the loop
// number after easing, so a linear loop 2 at 0.5 applies 2.5.
void Tween::ApplyAt(float progress, int loop) {
    bool backwards = _loopType == LoopType::Yoyo && loop % 2 == 1;
    float shaped = Shape(backwards ? 1.0f - progress : progress);
    if (_loopType == LoopType::Incremental) shaped += static_cast<float>(loop);
    if (_apply) _apply(shaped);
}

void Tween::Finish() {
    _done = true;
    _completed = true;
    // The flags are already set and the callback is moved out, so a Complete() from inside it
    // returns at once.
    if (auto callback = std::move(_onComplete)) callback();
}

void Tween::Advance(float deltaTime) {
    if (_done || _paused) return;
    if (TargetGone()) {
        _done = true;
        return;
    }
    if (_delay > 0.0f) {
        _delay -= deltaTime;
        if (_delay > 0.0f) return;
        // Time beyond the delay counts toward the tween: 0.1 left in a 0.25 frame passes on 0.15.
        deltaTime = -_delay;
        _delay = 0.0f;
    }
    // Must come before _duration is read, since the start callback may change it.
    Start();
    _elapsed += deltaTime;
    if (_duration <= 0.0f) {
        ApplyAt(1.0f, _loops < 0 ? 0 : _loops - 1);
        Finish();
        return;
    }
    // A long frame can cross several loops. With a duration of 1, 3 loops and 2.5 elapsed, two are
    // taken off, leaving loop 2 at 0.5.
    while (_elapsed >= _duration) {
        if (_loops >= 0 && _completedLoops + 1 >= _loops) {
            _completedLoops = _loops;
            ApplyAt(1.0f, _loops - 1);
            Finish();
            return;
        }
        _elapsed -= _duration;
        ++_completedLoops;
    }
    ApplyAt(_elapsed / _duration, _completedLoops);
    // Not reached on the frame that finishes the tween.
    if (_onUpdate) _onUpdate();
}

void Tween::Complete() {
    if (_done) return;
    if (TargetGone()) {
        _done = true;
        return;
    }
    Start();
    int last = _loops < 0 ? _completedLoops : _loops - 1;
    _completedLoops = _loops < 0 ? _completedLoops + 1 : _loops;
    ApplyAt(1.0f, last);
    Finish();
}

void Tween::Kill(bool complete) {
    if (complete) {
        Complete();
        return;
    }
    _done = true;
}

}  // namespace engine
