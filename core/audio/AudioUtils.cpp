/*
 * Carries a handle through one use of its sound source. Play and Stop keep a count, Update watches
 * for the source to go quiet after its playback has moved on, and Recycle ends the use by
 * cancelling fades and offering the handle to the pool. Fades are routines that write volume or
 * pitch on timer ticks; a volume fade that reaches silence pauses the source, which Update then
 * takes as the end of the sound. A held handle skips both the watching and the release.
 */
#include "core/audio/AudioUtils.h"

#include "core/utils/Timer.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(AudioUtils);

namespace {
constexpr float kFadeInStartVolume = 0.05f;
constexpr double kRecycleDelay = 0.5;
}  // namespace

void AudioUtils::Attach(engine::AudioSource* source, std::weak_ptr<Pool> pool) {
    _audioSource = source;
    _pool = std::move(pool);
}

void AudioUtils::Start() {
    _audioSource = gameObject()->GetComponent<engine::AudioSource>();
    if (_audioSource) _defaultVolume = _audioSource->volume();
}

void AudioUtils::Update() {
    engine::AudioSource* source = _audioSource.Get();
    if (!source || _held) return;
    if (!_hasStarted) {
        // A source that has not begun to play is silent too, so silence counts as the end only
        // once the playback position has passed 0; otherwise the handle could be recycled before
        // its first sound.
        if (source->time() <= 0.0f) return;
        _hasStarted = true;
    }
    if (!source->isPlaying()) Recycle();
}

void AudioUtils::Play() {
    ++_playCount;
    if (engine::AudioSource* source = _audioSource.Get()) source->Play();
}

void AudioUtils::Stop() {
    // Play, Play, Stop leaves 1 and the source keeps sounding; a surplus Stop stays at 0, so the
    // next Play still counts as 1.
    _playCount = std::max(0, _playCount - 1);
    if (_playCount > 0) return;
    if (engine::AudioSource* source = _audioSource.Get()) source->Stop();
}

void AudioUtils::Recycle() {
    if (engine::AudioSource* source = _audioSource.Get(); source && source->isPlaying()) source->Stop();
    _hasStarted = false;
    if (_held) return;
    // A fade left running would go on changing volume or pitch after the source has been handed to
    // its next user.
    StopVolumeRoutine();
    StopRoutine(_pitchRoutine);
    _pitchRoutine = {};
    std::shared_ptr<Pool> pool = _pool.lock();
    if (!pool) {
        // The manager is gone; the source simply rests.
        _playCount = 0;
        gameObject()->SetActive(false);
        Recycled.Raise();
        return;
    }
    if (pool->Release(engine::Ref<AudioUtils>(this))) Recycled.Raise();
}

void AudioUtils::FadeIn(float seconds) {
    engine::AudioSource* source = _audioSource.Get();
    if (!source) {
        engine::Log::Error("!! no audio source for {}", gameObject()->name());
        return;
    }
    if (source->isPlaying()) return;
    // Ease takes its start from the source's current volume, so this has to be set before the
    // routine starts.
    source->SetVolume(kFadeInStartVolume);
    source->Play();
    StopVolumeRoutine();
    _volRoutine = StartRoutine(Ease(Eased::Volume, _defaultVolume, seconds));
}

void AudioUtils::FadeOut(float seconds) {
    StopVolumeRoutine();
    engine::AudioSource* source = _audioSource.Get();
    if (!source) return;
    if (seconds <= 0.0f) {
        source->SetVolume(0.0f);
        source->Pause();
        return;
    }
    _volRoutine = StartRoutine(Ease(Eased::Volume, 0.0f, seconds));
}

void AudioUtils::FadeOutAndDisable(float /*seconds*/) { StartRoutine(RecycleLater()); }

void AudioUtils::ShiftPitch(float seconds) {
    StopRoutine(_pitchRoutine);
    _pitchRoutine = StartRoutine(Ease(Eased::Pitch, _targetPitch, seconds));
}

void AudioUtils::StopVolumeRoutine() {
    StopRoutine(_volRoutine);
    _volRoutine = {};  // lets its timer go back to the pool
}

float AudioUtils::Shape(float progress) const {
    return _fadeCurve.empty() ? progress : _fadeCurve.Evaluate(progress);
}

engine::Routine AudioUtils::Ease(Eased what, float target, float seconds) {
    engine::Ref<engine::AudioSource> source = _audioSource;
    if (!source) co_return;
    const float start = what == Eased::Volume ? source->volume() : source->pitch();
    auto timer = qvtools::utils::Timer::Create(seconds, [this, source, what, start, target](float progress) {
        engine::AudioSource* s = source.Get();
        if (!s) return;
        const float value = start + (target - start) * Shape(progress);
        if (what == Eased::Pitch) {
            s->SetPitch(value);
            return;
        }
        s->SetVolume(value);
        // Fading from 0.8 gives 0.8 + (0 - 0.8) * 1, exactly 0, once Shape returns 1, so an
        // equality test is enough here.
        if (s->volume() == 0.0f) s->Pause();
    });
    engine::Routine wait = timer->Run();
    co_await wait;
}

engine::Routine AudioUtils::RecycleLater() {
    co_await engine::Wait::Seconds(kRecycleDelay);
    Recycle();
}

}  // namespace game
