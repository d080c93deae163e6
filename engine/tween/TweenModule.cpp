/*
 * Owns the list of tweens and advances them frame by frame. Killing only marks a tween as done; it
 * stays listed until the next Tweens call removes it, so queries check IsActive. Kills and frame
 * updates walk copies of the list, because the callbacks they run may change it.
 */
#include "engine/tween/TweenModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

TweenModule* TweenModule::Instance() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetModule<TweenModule>() : nullptr;
}

void TweenModule::Add(TweenPtr tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

template <class Match>
int TweenModule::KillWhere(Match match, bool complete) {
    // A completion callback may start or kill tweens: walk a snapshot.
    auto snapshot = _tweens;
    int count = 0;
    for (auto& t : snapshot) {
        // Skips tweens that an earlier callback in this walk has already ended, so they aren't
        // counted.
        if (!t->IsActive() || !match(*t)) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

int TweenModule::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([&](const Tween& t) { return t.HasTarget(target); }, complete);
}

// Matches tweens aimed at the object itself or at one of its components.
int TweenModule::KillOn(const GameObject* object, bool complete) {
    if (!object) return 0;
    return KillWhere(
        [&](const Tween& t) {
            if (t.HasTarget(object)) return true;
            for (const auto& c : object->Components()) {
                if (t.HasTarget(c.get())) return true;
            }
            return false;
        },
        complete);
}

// Tweens added by completion callbacks during the walk are not in the snapshot and survive.
int TweenModule::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenModule::IsTweening(const Object* target) const {
    for (const auto& t : _tweens) {
        if (t->IsActive() && t->HasTarget(target)) return true;
    }
    return false;
}

size_t TweenModule::ActiveCount() const {
    size_t n = 0;
    for (const auto& t : _tweens) n += t->IsActive() ? 1 : 0;
    return n;
}

void TweenModule::Tweens(float deltaTime) {
    // The shared pointers keep each tween alive through its own callbacks; one added now first
    // advances on the next call.
    auto snapshot = _tweens;
    for (auto& t : snapshot) t->Advance(deltaTime);
    std::erase_if(_tweens, [](const TweenPtr& t) { return t->IsDone(); });
}

}  // namespace engine
