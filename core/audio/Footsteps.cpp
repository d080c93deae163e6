/*
 * Turns a foot's height above the character's root into landing events with a two-state check, so
 * one descent gives one sound and one puff.
 */
#include "core/audio/Footsteps.h"

#include "core/audio/AudioManager.h"
#include "core/effects/VFXSpawn.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(Footsteps);

void Footsteps::Update() {
    engine::GameObject* player = _player.Get();
    if (!player) return;
    const float height = transform()->position().y - player->transform()->position().y;
    if (_footIsUp && height < _yMin) {
        // With yMin 0.1, going from 0.15 to 0.08 lands once; staying at 0.08 does nothing until
        // the foot rises above 0.1 again.
        _footIsUp = false;
        Land();
    } else if (!_footIsUp && height > _yMin) {
        _footIsUp = true;
    }
}

void Footsteps::Land() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySoundFromSet(_footstepSFX.Get());
    if (VFXSpawn* dust = _dustEffect.Get()) dust->SpawnVFX();
}

}  // namespace game
