#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"

#include <memory>

namespace game {

/// The handle of one pooled sound source: counts plays against stops, sends its source back
/// to the pool once it has played and stopped (it ended, was stopped or was paused), and fades
/// volume and pitch. The audio manager's music channel is held: it never goes back to the pool.
class AudioUtils : public engine::Component {
public:
    using Pool = engine::ObjectPool<engine::Ref<AudioUtils>>;

    /// Raised every time the source goes back to the pool.
    engine::Event<> Recycled;

    engine::AudioSource* audioSource() const { return _audioSource.Get(); }
    /// Plays minus stops; 0 once back in the pool.
    int playCount() const { return _playCount; }
    /// The source has been seen playing since it was taken.
    bool hasStarted() const { return _hasStarted; }
    float defaultVolume() const { return _defaultVolume; }
    float targetPitch() const { return _targetPitch; }
    /// Held sources (the music channel) stay out of the pool.
    bool held() const { return _held; }

    /// One more play; the source plays from the start.
    void Play();
    /// One play fewer; the source stops when none is left.
    void Stop();
    /// Stops the source and sends it back to the pool (a held source only stops).
    void Recycle();

    /// From nearly silent up to the volume the handle started with; nothing when it plays.
    void FadeIn(float seconds);
    /// Down to silence, then paused (so a pooled sound goes back to the pool).
    void FadeOut(float seconds);
    /// Recycles after half a second, whatever the time asked for.
    void FadeOutAndDisable(float seconds);
    void SetTargetPitch(float pitch) { _targetPitch = pitch; }
    /// Eases the pitch to the target pitch.
    void ShiftPitch(float seconds);

    /// Wires a new pooled source (the audio manager's pool does).
    void Attach(engine::AudioSource* source, std::weak_ptr<Pool> pool);
    void SetHeld(bool held) { _held = held; }

    void Start() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("fadeCurve", _fadeCurve);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Play", &AudioUtils::Play);
        m("Stop", &AudioUtils::Stop);
        m("Recycle", &AudioUtils::Recycle);
        m("FadeIn", &AudioUtils::FadeIn);
        m("FadeOut", &AudioUtils::FadeOut);
    }

private:
    friend class AudioManager;

    enum class Eased { Volume, Pitch };

    engine::Routine Ease(Eased what, float target, float seconds);
    engine::Routine RecycleLater();
    void StopVolumeRoutine();
    float Shape(float progress) const;

    engine::AnimationCurve _fadeCurve;
    engine::Ref<engine::AudioSource> _audioSource;
    std::weak_ptr<Pool> _pool;
    int _playCount = 0;
    bool _hasStarted = false;
    bool _held = false;
    float _defaultVolume = 1.0f;
    float _targetPitch = 1.0f;
    engine::Routine _volRoutine;
    engine::Routine _pitchRoutine;
};

}  // namespace game
