#include "core/audio/SFXDefinition.h"

#include "core/audio/AudioManager.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(SFXDefinition);

void SFXDefinition::Play(float volumeFactor) {
    AudioManager* audio = AudioManager::Instance.Get();
    if (!audio) return;  // scenes started without the game root play no sound
    if (_isMusic) {
        audio->SetMusic(this);
    } else {
        audio->PlaySound(this, volumeFactor);
    }
}

void SFXDefinition::Stop() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->StopSound(this);
}

}  // namespace game
