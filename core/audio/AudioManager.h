#pragma once

#include "core/audio/AudioData.h"
#include "core/audio/AudioUtils.h"
#include "core/audio/SFXDefinition.h"
#include "core/singletons/Singleton.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "engine/tween/Tween.h"

#include <map>
#include <memory>
#include <vector>

namespace game {

class SoundSet;

/// Every sound of the game plays through here. Effects take a source from a pool (ten idle
/// ones are kept for reuse, more are made while needed) that goes back by itself when the
/// sound ends; global effects share one reference-counted source per definition; the one music
/// channel fades the old music out over half a second before it switches. The player's music
/// and effects switches live in the saved AudioData and act through mixer snapshots.
/// Lives under the persistent game root.
class AudioManager : public Singleton<AudioManager> {
public:
    static constexpr int MAX_POOL_SIZE = 10;
    static constexpr float kMusicFadeSeconds = 0.5f;
    static constexpr float kSwitchSeconds = 0.5f;
    static constexpr float kBindSwitchSeconds = 0.1f;

    /// Plays an effect (or a music definition on a source of its own) at its volume times the
    /// factor; the handle of the source that plays it. A music definition that is the current
    /// music plays nothing and gives the music channel's handle.
    AudioUtils* PlaySound(SFXDefinition* definition, float volumeFactor = 1.0f);
    /// Plays the set's next pick; nothing (and null) for a missing or empty set.
    AudioUtils* PlaySoundFromSet(SoundSet* set);
    /// Stops one source playing the definition's clip, or lowers a global effect's count.
    void StopSound(SFXDefinition* definition);
    /// Switches the music channel, fading the music that plays out first.
    void SetMusic(SFXDefinition* definition);
    SFXDefinition* CurrentMusic() const { return _currentMusic.Get(); }

    bool MusicEnabled() const { return !_audioData || _audioData->MusicEnabled; }
    bool SfxEnabled() const { return !_audioData || _audioData->SfxEnabled; }
    /// Write the switches without touching the mixer.
    void SetMusicEnabled(bool enabled);
    void SetSfxEnabled(bool enabled);
    void ToggleMusic();
    void ToggleSFX();
    /// Sets the switch and moves the mixer to match over half a second.
    void SetMusic(bool enabled);
    void SetSFX(bool enabled);

    /// Takes the saved record (a fresh one when none is given) and, once the first scene is
    /// current, starts its music and moves the mixer to the stored switches.
    void Bind(std::shared_ptr<AudioData> data);
    const std::shared_ptr<AudioData>& audioData() const { return _audioData; }

    /// Sources taken from the pool and not yet back.
    const std::vector<engine::Ref<AudioUtils>>& activeAudio() const { return _activeAudio; }
    const AudioUtils::Pool& pool() const { return *_srcPool; }
    /// The shared source of a global effect, or null.
    AudioUtils* GlobalSource(const SFXDefinition* definition) const;
    AudioUtils* musicUtil() const { return _musicUtil.Get(); }

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("collectionChecks", _collectionChecks);
        f("poolParent", _poolParent);
        f("musicMixerGroup", _musicMixerGroup);
        f("sfxMixerGroup", _sfxMixerGroup);
        f("musicEnabledSnapshot", _musicEnabledSnapshot);
        f("musicMutedSnapshot", _musicMutedSnapshot);
        f("sfxEnabledSnapshot", _sfxEnabledSnapshot);
        f("sfxMutedSnapshot", _sfxMutedSnapshot);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("ToggleMusic", &AudioManager::ToggleMusic);
        m("ToggleSFX", &AudioManager::ToggleSFX);
        m("SetMusic", static_cast<void (AudioManager::*)(bool)>(&AudioManager::SetMusic));
        m("SetSFX", &AudioManager::SetSFX);
    }

private:
    struct GlobalSound {
        engine::Ref<AudioUtils> source;
        engine::Subscription recycled;
    };

    void MakePool();
    engine::Ref<AudioUtils> CreatePooledSource();
    AudioUtils* TakeSource();
    void Activate(AudioUtils& source);
    void RegisterGlobal(const SFXDefinition& definition, AudioUtils& source);
    void SwitchMusic(SFXDefinition* definition);
    void MoveMusicSnapshot(float seconds);
    void MoveSfxSnapshot(float seconds);
    engine::Routine StartSceneMusic();
    static bool SameMusic(const SFXDefinition* a, const SFXDefinition* b);

    bool _collectionChecks = true;
    engine::Ref<engine::Transform> _poolParent;
    engine::AssetRef<engine::AudioMixerGroup> _musicMixerGroup;
    engine::AssetRef<engine::AudioMixerGroup> _sfxMixerGroup;
    engine::AssetRef<engine::AudioMixerSnapshot> _musicEnabledSnapshot;
    engine::AssetRef<engine::AudioMixerSnapshot> _musicMutedSnapshot;
    engine::AssetRef<engine::AudioMixerSnapshot> _sfxEnabledSnapshot;
    engine::AssetRef<engine::AudioMixerSnapshot> _sfxMutedSnapshot;

    engine::Ref<SFXDefinition> _currentMusic;
    engine::Ref<engine::AudioSource> _musicSource;
    engine::Ref<AudioUtils> _musicUtil;
    engine::TweenPtr _musicFade;
    engine::Ref<SFXDefinition> _pendingMusic;
    std::shared_ptr<AudioUtils::Pool> _srcPool;
    std::shared_ptr<AudioData> _audioData = std::make_shared<AudioData>();
    std::map<int, GlobalSound> _globalSFX;
    std::vector<engine::Ref<AudioUtils>> _activeAudio;
    engine::Routine _musicRoutine;
};

}  // namespace game
