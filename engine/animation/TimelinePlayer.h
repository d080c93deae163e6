#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"
#include "engine/serialization/EnumNames.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class Animator;
class VirtualCamera;

/// What one timed hook of a timeline does when the playhead reaches it.
enum class TimelineHookKind {
    /// Runs its authored calls.
    Call = 0,
    /// Sets a trigger on an animator.
    AnimatorTrigger = 1,
    /// Gives a virtual camera a priority (the camera brain then cuts or blends to it).
    Camera = 2,
    /// Activates or deactivates an object.
    Activation = 3,
};

template <>
inline constexpr auto kEnumNames<TimelineHookKind> =
    std::array<std::string_view, 4>{"Call", "AnimatorTrigger", "Camera", "Activation"};

/// One authored moment of a timeline.
struct TimelineHook {
    float time = 0.0f;
    TimelineHookKind kind = TimelineHookKind::Call;
    AuthoredEvent<> call;
    Ref<Animator> animator;
    std::string trigger;
    Ref<VirtualCamera> camera;
    int priority = 100;
    Ref<GameObject> target;
    bool active = true;

    template <class F>
    void Fields(F& f) {
        f("time", time);
        f("kind", kind);
        f("call", call);
        f("animator", animator);
        f("trigger", trigger);
        f("camera", camera);
        f("priority", priority);
        f("target", target);
        f("active", active);
    }
};

/// Plays an authored sequence of timed hooks over game time, like a cut-scene: each hook fires
/// once per play, in time order, on the frame the playhead passes it; a play that reaches the
/// duration fires what is left, stops and raises Stopped. Stop raises Stopped too; pausing
/// holds the playhead. Playing again starts over from 0.
class TimelinePlayer : public Component {
public:
    /// Raised with the player when a play ends, at its end or by Stop.
    Event<TimelinePlayer*> Stopped;

    float duration() const { return _duration; }
    double time() const { return _time; }
    bool IsPlaying() const { return _playing && !_paused; }
    /// Played and not yet stopped (paused included).
    bool HasStarted() const { return _playing; }

    void Play();
    void Stop();
    void Pause();
    void Resume();

    void Start() override;
    void Update() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_duration", _duration);
        f("_playOnAwake", _playOnAwake);
        f("_hooks", _hooks);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Play", &TimelinePlayer::Play);
        m("Stop", &TimelinePlayer::Stop);
        m("Pause", &TimelinePlayer::Pause);
        m("Resume", &TimelinePlayer::Resume);
    }

private:
    /// Fires the hooks up to the time, in time order; false when a hook stopped or restarted
    /// the play.
    bool FireUpTo(double time);
    void Fire(const TimelineHook& hook);
    void End();

    float _duration = 0.0f;
    bool _playOnAwake = false;
    std::vector<TimelineHook> _hooks;
    std::vector<size_t> _order;
    size_t _next = 0;
    double _time = 0.0;
    bool _playing = false;
    bool _paused = false;
    int _playCount = 0;
};

}  // namespace engine
