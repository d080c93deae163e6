/*
 * Groups tweens by giving them delays of their own; the sequence keeps no clock and starts nothing
 * itself, it only passes a kill on and asks its tweens whether they are active.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>

namespace engine {

TweenSequencePtr TweenSequence::Insert(float at, TweenPtr tween) {
    if (tween) {
        if (at > 0.0f) tween->SetDelay(at);
        // A tween that arrives after the kill is stopped at once, yet still stored.
        if (_killed) tween->Kill();
        _tweens.push_back(std::move(tween));
    }
    return shared_from_this();
}

TweenSequencePtr TweenSequence::OnKill(std::function<void()> callback) {
    _onKill = std::move(callback);
    return shared_from_this();
}

void TweenSequence::Kill() {
    if (_killed) return;
    _killed = true;
    for (const TweenPtr& tween : _tweens) tween->Kill();
    // The callback may drop the last owner of this sequence.
    auto keep = shared_from_this();
    if (auto callback = std::move(_onKill)) callback();
}

bool TweenSequence::IsActive() const {
    return !_killed && std::any_of(_tweens.begin(), _tweens.end(), [](const TweenPtr& t) { return t->IsActive(); });
}

}  // namespace engine
