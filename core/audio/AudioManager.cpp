/*
 * Plays effects on pooled audio sources and music on one long-lived channel that is taken from the
 * same pool at the first music request. An effect request configures a source and plays it; the
 * pool's get and release callbacks keep the list of active sources in step, and a map by instance
 * ID lets global effects find their shared source again. Music requests go through a fade whose
 * completion performs the actual switch. The on/off switches are written to the bound record
 * first, and the mixer snapshots are then chosen from that record. Awake must have built the pool
 * before anything plays.
 */
#include "core/audio/AudioManager.h"

#include "core/audio/SFXDefinition.h"
#include "core/audio/SoundSet.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "flow/scenes/SceneInfo.h"
#include "flow/scenes/SceneTransitionManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(AudioManager);

namespace {

// Null both when there is no transition manager yet and when it has no current scene, so callers
// can treat the two alike.
SceneInfo* CurrentScene() {
    SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
    return scenes ? scenes->CurrentSceneInfo() : nullptr;
}

}  // namespace

void AudioManager::Awake() {
    Singleton::Awake();
    // A duplicate that did not become the instance gets no pool.
    if (Instance.Get() != this) return;
    MakePool();
}

void AudioManager::MakePool() {
    engine::ObjectPoolDef<engine::Ref<AudioUtils>> def;
    // CreatePooledSource hands _srcPool to each new source, and that member is assigned only at
    // the end of MakePool, so no source may be created before then.
    def.create = [this] { return CreatePooledSource(); };
    def.onGet = [this](engine::Ref<AudioUtils>& source) {
        Activate(*source);
        source->gameObject()->SetActive(true);
    };
    def.onRelease = [this](engine::Ref<AudioUtils>& source) {
        // The count starts again at zero, so the next user of this source does not inherit plays
        // from the last one.
        source->_playCount = 0;
        std::erase(_activeAudio, source);
        source->gameObject()->SetActive(false);
    };
    def.collectionCheck = _collectionChecks;
    def.maxIdle = MAX_POOL_SIZE;
    def.name = "Audio source pool";
    _srcPool = std::make_shared<AudioUtils::Pool>(std::move(def));
}

engine::Ref<AudioUtils> AudioManager::CreatePooledSource() {
    engine::GameObject* go = engine::GameObject::Create("Pooled Sound", gameObject()->scene());
    go->transform()->SetParent(_poolParent ? _poolParent.Get() : transform(), false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    auto* utils = go->AddComponent<AudioUtils>();
    utils->Attach(source, _srcPool);
    return utils;
}

AudioUtils* AudioManager::TakeSource() { return _srcPool->Get().Get(); }

void AudioManager::Activate(AudioUtils& source) {
    engine::Ref<AudioUtils> handle(&source);
    // PlaySound calls this again after the pool's onGet already has, and a reused global source is
    // usually listed too; the search keeps each source in the list once.
    if (std::find(_activeAudio.begin(), _activeAudio.end(), handle) == _activeAudio.end()) _activeAudio.push_back(handle);
}

// Compares by name, so two separate definitions with the same name count as the same music. Only
// the first is tested for being music, and a null on either side gives false.
bool AudioManager::SameMusic(const SFXDefinition* a, const SFXDefinition* b) {
    return a && b && a->isMusic() && a->name() == b->name();
}

AudioUtils* AudioManager::GlobalSource(const SFXDefinition* definition) const {
    if (!definition) return nullptr;
    auto it = _globalSFX.find(definition->GetInstanceID());
    return it == _globalSFX.end() ? nullptr : it->second.source.Get();
}

AudioUtils* AudioManager::PlaySound(SFXDefinition* definition, float volumeFactor) {
    if (!definition) {
        engine::Log::Error("AudioManager was asked to play a sound with no definition");
        return nullptr;
    }
    if (SameMusic(definition, _currentMusic.Get())) return _musicUtil.Get();
    AudioUtils* source = definition->isGlobal() ? GlobalSource(definition) : nullptr;
    if (!source) {
        source = TakeSource();
        if (definition->isGlobal()) RegisterGlobal(*definition, *source);
    }
    // Everything below is set on every play, because a pooled source still carries the clip, loop,
    // pitch and mixer group of its previous use. Volume is a product: a definition at 0.8 with a
    // factor of 0.5 plays at 0.4.
    source->gameObject()->SetName("SFX Object");
    engine::AudioSource* audio = source->audioSource();
    audio->SetClip(definition->clip());
    audio->SetPlayOnAwake(false);
    audio->SetLoop(definition->loop());
    audio->SetVolume(definition->volume() * volumeFactor);
    audio->SetPitch(definition->pitch());
    if (definition->isMusic()) {
        audio->SetOutputAudioMixerGroup(_musicMixerGroup.Get());
        _currentMusic = definition;
    } else {
        audio->SetOutputAudioMixerGroup(_sfxMixerGroup.Get());
    }
    Activate(*source);
    source->Play();
    return source;
}

AudioUtils* AudioManager::PlaySoundFromSet(SoundSet* set) {
    SFXDefinition* pick = set ? set->GetSoundFromSet() : nullptr;
    // An empty pick stops here because PlaySound would log an error for it.
    return pick ? PlaySound(pick) : nullptr;
}

void AudioManager::RegisterGlobal(const SFXDefinition& definition, AudioUtils& source) {
    const int id = definition.GetInstanceID();
    engine::Ref<AudioUtils> handle(&source);
    GlobalSound& entry = _globalSFX[id];
    entry.source = handle;
    // A shared source that goes back to the pool (it ended, or was recycled) is no longer the
    // effect's: the next play takes a fresh one instead of a source someone else now holds.
    entry.recycled = source.Recycled.Subscribe(this, [this, id, handle] {
        // The handle is compared because the ID may by now belong to a newer source, whose entry
        // must survive the old one's recycling.
        auto it = _globalSFX.find(id);
        if (it != _globalSFX.end() && it->second.source == handle) _globalSFX.erase(it);
    });
}

void AudioManager::StopSound(SFXDefinition* definition) {
    if (!definition) return;
    if (!definition->isGlobal()) {
        engine::AudioClip* clip = definition->clip();
        if (!clip) return;
        // The handle is copied, not referenced, and the loop ends right after Recycle: a release
        // erases the source from this very vector. With several sources on the same clip, the one
        // listed first is stopped.
        for (engine::Ref<AudioUtils> handle : _activeAudio) {
            if (handle && handle->audioSource() && handle->audioSource()->clip() == clip) {
                handle->Recycle();
                return;
            }
        }
        return;
    }
    auto it = _globalSFX.find(definition->GetInstanceID());
    if (it == _globalSFX.end()) return;
    AudioUtils* source = it->second.source.Get();
    if (!source) {
        _globalSFX.erase(it);
        return;
    }
    source->Stop();
    // Erased by key, not through the iterator, since stopping may recycle the source and the
    // Recycled callback may already have removed the entry. With two plays counted, the first stop
    // leaves the entry and the second removes it.
    if (source->playCount() < 1) _globalSFX.erase(definition->GetInstanceID());
}

void AudioManager::SetMusic(SFXDefinition* definition) {
    if (!definition) {
        engine::Log::Error("AudioManager was asked to play no music");
        return;
    }
    // Tested before the same-music check because _currentMusic still names the old track during a
    // fade. If A is fading out for B and A is requested again, A must replace B as pending instead
    // of being ignored.
    if (_musicFade && _musicFade->IsActive()) {
        // The fade under way switches to whatever was asked for last.
        _pendingMusic = definition;
        return;
    }
    if (SameMusic(definition, _currentMusic.Get())) return;
    if (!_musicUtil) {
        AudioUtils* channel = TakeSource();
        channel->gameObject()->SetName("Music Source Object");
        channel->audioSource()->SetOutputAudioMixerGroup(_musicMixerGroup.Get());
        channel->SetHeld(true);
        _musicUtil = channel;
        _musicSource = channel->audioSource();
    }
    engine::AudioSource* channel = _musicSource.Get();
    // A silent channel has nothing to fade, so the switch is immediate.
    if (!channel->isPlaying()) {
        SwitchMusic(definition);
        return;
    }
    _pendingMusic = definition;
    engine::Ref<engine::AudioSource> source = channel;
    _musicFade = engine::Tweening::To(
                     [source] { return source ? source->volume() : 0.0f; },
                     [source](float volume) {
                         if (source) source->SetVolume(volume);
                     },
                     0.0f, kMusicFadeSeconds)
                     ->SetTarget(channel)
                     ->OnComplete([self = engine::Ref<AudioManager>(this)] {
                         // Reads the pending track when the fade ends, not when it began: B
                         // requested at 0 s and C at 0.2 s give one switch, to C, at 0.5 s.
                         if (self) self->SwitchMusic(self->_pendingMusic.Get());
                     });
}

void AudioManager::SwitchMusic(SFXDefinition* definition) {
    // Both are cleared before the early return, so even a switch that finds no definition leaves
    // the next request free to start afresh.
    _musicFade.reset();
    _pendingMusic.Reset();
    engine::AudioSource* channel = _musicSource.Get();
    if (!definition || !channel) return;
    channel->SetClip(definition->clip());
    channel->SetPlayOnAwake(false);
    channel->SetLoop(definition->loop());
    // Also undoes the fade, which left the channel at volume 0.
    channel->SetVolume(definition->volume());
    channel->SetPitch(definition->pitch());
    _musicUtil->Play();
    _currentMusic = definition;
}

void AudioManager::SetMusicEnabled(bool enabled) { _audioData->MusicEnabled = enabled; }

void AudioManager::SetSfxEnabled(bool enabled) { _audioData->SfxEnabled = enabled; }

// The bool argument selects the overload that sets the switch, not the one that takes a
// definition.
void AudioManager::ToggleMusic() { SetMusic(!MusicEnabled()); }

void AudioManager::ToggleSFX() { SetSFX(!SfxEnabled()); }

void AudioManager::SetMusic(bool enabled) {
    SetMusicEnabled(enabled);
    MoveMusicSnapshot(kSwitchSeconds);
}

void AudioManager::SetSFX(bool enabled) {
    SetSfxEnabled(enabled);
    MoveSfxSnapshot(kSwitchSeconds);
}

// Picks the snapshot from the stored switch, so the switch has to be written before the call.
// Without a snapshot the stored choice stands and the mixer stays as it was.
void AudioManager::MoveMusicSnapshot(float seconds) {
    engine::AudioMixerSnapshot* snapshot = MusicEnabled() ? _musicEnabledSnapshot.Get() : _musicMutedSnapshot.Get();
    if (!snapshot) {
        engine::Log::Error("AudioManager on '{}' has no music {} snapshot", gameObject()->Path(),
                           MusicEnabled() ? "enabled" : "muted");
        return;
    }
    snapshot->TransitionTo(seconds);
}

void AudioManager::MoveSfxSnapshot(float seconds) {
    engine::AudioMixerSnapshot* snapshot = SfxEnabled() ? _sfxEnabledSnapshot.Get() : _sfxMutedSnapshot.Get();
    if (!snapshot) {
        engine::Log::Error("AudioManager on '{}' has no effects {} snapshot", gameObject()->Path(),
                           SfxEnabled() ? "enabled" : "muted");
        return;
    }
    snapshot->TransitionTo(seconds);
}

void AudioManager::Bind(std::shared_ptr<AudioData> data) {
    _audioData = data ? std::move(data) : std::make_shared<AudioData>();
    // A second Bind replaces a start still waiting, so two routines never both start music.
    StopRoutine(_musicRoutine);
    _musicRoutine = StartRoutine(StartSceneMusic());
}

engine::Routine AudioManager::StartSceneMusic() {
    while (!CurrentScene()) co_await engine::Wait::Frame();
    co_await engine::Wait::Seconds(0.5);
    // The scene is looked up again because it may have changed or gone during the half-second
    // wait.
    if (SceneInfo* scene = CurrentScene(); scene && scene->Music()) {
        SetMusic(scene->Music());
    } else {
        engine::Log::Error("The scene '{}' has no music", scene ? scene->name() : std::string("?"));
    }
    // Runs even when the scene has no music, so the stored switches still reach the mixer.
    MoveMusicSnapshot(kBindSwitchSeconds);
    MoveSfxSnapshot(kBindSwitchSeconds);
}

}  // namespace game
