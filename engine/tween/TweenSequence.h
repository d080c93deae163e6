#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class TweenSequence;
using TweenSequencePtr = std::shared_ptr<TweenSequence>;

/// Tweens that run as one: each is placed at a time from the sequence's start, and the
/// sequence is killed as a whole. It is active while any of its tweens is.
class TweenSequence : public std::enable_shared_from_this<TweenSequence> {
public:
    static TweenSequencePtr Create() { return TweenSequencePtr(new TweenSequence()); }

    /// Starts the (just made, not yet advanced) tween `at` seconds after the sequence began.
    TweenSequencePtr Insert(float at, TweenPtr tween);
    /// Runs once, when the sequence is killed.
    TweenSequencePtr OnKill(std::function<void()> callback);

    /// Stops every tween where it is; the kill callback runs.
    void Kill();
    bool IsActive() const;
    const std::vector<TweenPtr>& Tweens() const { return _tweens; }

private:
    TweenSequence() = default;

    std::vector<TweenPtr> _tweens;
    std::function<void()> _onKill;
    bool _killed = false;
};

}  // namespace engine
