/*
 * Keeps one balloon growing at a spout and passes it to a holder each time the resource cache
 * signals a completed fill. Spawn makes the balloon and records it as displayed. AddBalloon and
 * Remove both clear that record before they call Spawn again, because Spawn returns early while a
 * balloon is recorded. The fill subscription lasts from OnEnable to OnDisable, so a disabled cart
 * does not react to fills.
 */
#include "minigames/balloon_assault/BalloonCart.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"

namespace game {

ENGINE_COMPONENT(BalloonCart);

void BalloonCart::Start() { Spawn(false); }

void BalloonCart::OnEnable() {
    if (ResourceCache* cache = _resourceCache.Get())
        _completeFill = cache->CompleteFill.Subscribe(this, [this] { AddBalloon(); });
}

void BalloonCart::OnDisable() { _completeFill.Reset(); }

void BalloonCart::Spawn(bool playSFX) {
    if (_balloon) return;
    engine::Transform* spawn = _spawn.Get();
    engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_balloonPrefab);
    Balloon* balloon = made ? made->GetComponent<Balloon>() : nullptr;
    if (!balloon || !spawn) {
        engine::Log::Error("Balloon cart '{}' cannot grow a balloon (template '{}', spawn {})", gameObject()->Path(), _balloonPrefab,
                           spawn ? "set" : "not set");
        if (made) engine::Object::Destroy(made);
        return;
    }
    made->transform()->SetPosition(spawn->position());
    balloon->UpdatePosition(spawn, transform());
    // The template's own height is saved before Height is overwritten with the spout's y;
    // AddBalloon restores it on hand-over.
    _initialHeight = balloon->Height;
    made->transform()->SetLocalScale(glm::vec3(kSeedScale));
    balloon->Height = spawn->position().y;
    const ResourceCache* cache = _resourceCache.Get();
    engine::Tweening::Scale(made->transform(), 1.0f, cache ? cache->FillDuration : 0.5f);
    balloon->SetHolder(this);
    _balloon = balloon;
    if (SFXDefinition* sound = _balloonSpawnSFX.Get(); sound && playSFX) sound->Play();
}

void BalloonCart::AddBalloon() {
    Balloon* balloon = _balloon.Get();
    if (!balloon) return;
    // A fill can complete before the growth tween does, and a live tween would overwrite the full
    // scale set next.
    engine::Tweening::Kill(balloon->transform());
    balloon->transform()->SetLocalScale(glm::vec3(1.0f));
    BalloonHolder* holder = _balloonHolder.Get();
    // A holder that accepts the balloon names itself as its holder. A full one leaves the cart
    // there, which the check below reads as a refusal.
    if (holder) holder->Attach(balloon);
    balloon->Height = _initialHeight;
    _balloon.Reset();
    // A full bunch takes no more: the balloon must not be left floating at the spout forever.
    if (!holder || balloon->Holder() != holder) engine::Object::Destroy(balloon->gameObject());
    Spawn(true);
}

void BalloonCart::Remove() {
    if (Balloon* balloon = _balloon.Get()) balloon->Pop();
    _balloon.Reset();
    Spawn(true);
}

}  // namespace game
