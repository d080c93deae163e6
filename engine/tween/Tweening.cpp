/*
 * Turns requests such as fading a group or hopping a transform into a Tween built from callbacks:
 * typically one reads the start value when the tween starts, and the other blends from it and
 * writes the result. The two share that value through a shared_ptr, and engine objects are reached
 * through a Ref that is checked on every call. The finished tween goes through Run, which hands it
 * to the running TweenModule. Moves at a given speed set their duration in the start callback,
 * because the distance is not known before then.
 */
#include "engine/tween/Tweening.h"

#include "engine/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/RotationShake.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/util/NumberText.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace engine {

namespace {

// The factor is not clamped, so an ease that overshoots carries the value past its end: from 0 to
// 10 at t = 1.1 gives 11.
template <class V>
V Lerp(const V& from, const V& to, float t) {
    return from + (to - from) * t;
}

// Blends channel by channel, alpha included. As a plain function it wins over the template above
// when V is Color, so MakeOn and MakeFree pick it up without a special case.
Color Lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

// A tween from the getter's value at start to `to`, on a target kept by reference.
template <class T, class V, class Get, class Set>
TweenPtr MakeOn(T* target, Get get, Set set, V to, float duration) {
    Ref<T> ref(target);
    // Both lambdas hold this one value: the start callback fills it and the update callback reads
    // it. Captured by value instead, each lambda would have its own copy and the start value would
    // never arrive.
    auto from = std::make_shared<V>();
    auto tween = std::make_shared<Tween>(
        duration,
        [ref, from, get] {
            if (T* t = ref.Get()) *from = get(*t);
        },
        [ref, from, set, to](float p) {
            if (T* t = ref.Get()) set(*t, Lerp(*from, to, p));
        });
    // Only logged: the tween is still built and returned, so a call chained onto the result does
    // not meet a null pointer.
    if (!target) Log::Error("A tween was started on a missing target");
    tween->SetTarget(target);
    return Tweening::Run(tween);
}

// The form without a target: it cannot be found by Kill(target), and no Ref guards what the two
// functions capture, so that must stay valid for as long as the tween runs. An empty getter starts
// from V{}, and an empty setter makes the update do nothing.
template <class V>
TweenPtr MakeFree(std::function<V()> getter, std::function<void(V)> setter, V to, float duration) {
    auto from = std::make_shared<V>();
    auto tween = std::make_shared<Tween>(
        duration, [from, getter] { *from = getter ? getter() : V{}; },
        [from, setter, to](float p) {
            if (setter) setter(Lerp(*from, to, p));
        });
    return Tweening::Run(tween);
}

// An even-speed position along a polyline or a Catmull-Rom curve through the points.
class PathShape {
public:
    PathShape(std::vector<glm::vec3> points, PathType type) : _points(std::move(points)), _type(type) {}

    // Fills _lengths[i] with the distance along the path from the first point to point i. It must
    // run after points() is changed and before At, which reads the table. Points at x = 0, 1 and 4
    // on straight lines give 0, 1, 4.
    void Measure() {
        _lengths.assign(_points.size(), 0.0f);
        for (size_t i = 1; i < _points.size(); ++i) {
            float length = 0.0f;
            glm::vec3 last = _points[i - 1];
            // A segment's length is the sum of 16 short chords. That is the true length of a
            // straight line, up to rounding, and a close estimate for a curve.
            constexpr int kSamples = 16;
            for (int s = 1; s <= kSamples; ++s) {
                glm::vec3 p = OnSegment(i - 1, static_cast<float>(s) / kSamples);
                length += glm::length(p - last);
                last = p;
            }
            _lengths[i] = _lengths[i - 1] + length;
        }
    }

    // Maps progress to a distance, finds the segment that holds it and goes the remaining share
    // into that segment. With lengths 0, 1, 4 and t = 0.5 the distance is 2, so i becomes 2, u is
    // (2 - 1) / 3 and the result is x = 2.
    glm::vec3 At(float t) const {
        if (_points.size() < 2) return _points.empty() ? glm::vec3(0.0f) : _points.front();
        float total = _lengths.back();
        // All the points coincide, so there is no distance to divide up.
        if (total <= 0.0f) return _points.back();
        // The clamp keeps an overshooting ease on the path: it waits at an end instead of running
        // beyond it.
        float distance = std::clamp(t, 0.0f, 1.0f) * total;
        size_t i = 1;
        while (i + 1 < _points.size() && _lengths[i] < distance) ++i;
        float span = _lengths[i] - _lengths[i - 1];
        // A segment of no length, made by a repeated point, would divide by zero; its end is used
        // instead.
        float u = span > 0.0f ? (distance - _lengths[i - 1]) / span : 1.0f;
        return OnSegment(i - 1, u);
    }

    // Handed out for changing, so that the start callbacks can put the transform's position in
    // front. The length table is stale until Measure runs again.
    std::vector<glm::vec3>& points() { return _points; }
    float Length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }
    /// The last point reached at progress t (the start is point 0).
    int PointReached(float t) const {
        if (_points.size() < 2) return 0;
        float distance = std::clamp(t, 0.0f, 1.0f) * Length();
        int reached = 0;
        // A point counts once its distance is met exactly, so t = 1 reaches the last one. With
        // lengths 0, 1, 4, t = 0.5 gives distance 2 and point 1. Repeated points share a distance
        // and are reached together.
        for (size_t i = 1; i < _lengths.size() && _lengths[i] <= distance; ++i) reached = static_cast<int>(i);
        return reached;
    }
    int LastPoint() const { return static_cast<int>(_points.size()) - 1; }

private:
    // Needs i + 1 to be a valid index. The curve passes through p1 at u = 0 and p2 at u = 1, while
    // the outer neighbours p0 and p3 only shape the bend between them.
    glm::vec3 OnSegment(size_t i, float u) const {
        const glm::vec3& p1 = _points[i];
        const glm::vec3& p2 = _points[i + 1];
        if (_type == PathType::Linear) return p1 + (p2 - p1) * u;
        // The first and last segments lack a neighbour on one side, so their own end point stands
        // in for it. For x = 0, 1, 4 the first segment uses 0, 0, 1, 4 and is at 0.3125 for u =
        // 0.5.
        const glm::vec3& p0 = i > 0 ? _points[i - 1] : p1;
        const glm::vec3& p3 = i + 2 < _points.size() ? _points[i + 2] : p2;
        float u2 = u * u, u3 = u2 * u;
        return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                       (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
    }

    std::vector<glm::vec3> _points;
    PathType _type;
    std::vector<float> _lengths;
};

// A sine that fades out linearly, as a factor for the punch vector. With duration 0.5 and vibrato
// 10 there are 5 swings: t = 0.05 is a forward peak of 1 * 0.95. At t = 0.15 the sine is -1, which
// elasticity 0.5 turns into -0.5 * 0.85 = -0.425.
float PunchWave(float t, float duration, int vibrato, float elasticity) {
    // Exactly zero at both ends, so no rounding residue of the sine is left in the final scale.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    // At least one full swing, even for a very short duration or a vibrato of zero.
    float swings = std::max(1.0f, static_cast<float>(vibrato) * duration);
    float wave = std::sin(2.0f * std::numbers::pi_v<float> * swings * t);
    if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
    return wave * (1.0f - t);
}

// Hops along the straight line, each a parabola of height `power` that lands back on it.
TweenPtr MakeJump(Transform* transform, const glm::vec3& to, float power, int jumps, float duration, bool local) {
    Ref<Transform> ref(transform);
    auto from = std::make_shared<glm::vec3>(0.0f);
    // Zero or negative counts become one hop.
    const float hops = static_cast<float>(std::max(1, jumps));
    auto tween = std::make_shared<Tween>(
        duration,
        [ref, from, local] {
            if (Transform* t = ref.Get()) *from = local ? t->localPosition() : t->position();
        },
        [ref, from, to, power, hops, local](float p) {
            Transform* t = ref.Get();
            if (!t) return;
            const float along = p * hops;
            // The progress within the current hop, from 0 up to 1. With 2 hops, p = 0.25 gives
            // 0.5, the top of the first arc; p = 1 gives 0, so the landing has no lift.
            const float u = along - std::floor(along);
            glm::vec3 at = Lerp(*from, to, p);
            // 4u(1 - u) is 0 at both ends of a hop and 1 in its middle, so `power` is the full
            // height there. It is added to the straight line's own y, so hops between different
            // heights work too.
            at.y += power * 4.0f * u * (1.0f - u);
            local ? t->SetLocalPosition(at) : t->SetPosition(at);
        });
    if (!transform) Log::Error("A jump tween was started on a missing transform");
    tween->SetTarget(transform);
    return Tweening::Run(tween);
}

TweenPtr MakePathAtSpeed(Transform* transform, std::vector<glm::vec3> points, float speed,
                         std::function<void(int)> onWaypoint, PathType type, std::optional<float> lookAhead) {
    Ref<Transform> ref(transform);
    auto shape = std::make_shared<PathShape>(std::move(points), type);
    // The last point heard; a loop that starts again reports the points left of the last one
    // first, so a listener hears every point in order.
    auto reported = std::make_shared<int>(-1);
    // The start callback needs the tween that owns it, which does not exist yet while the lambda
    // is made. The holder is filled in afterwards, and it is weak because a shared pointer would
    // make the tween keep itself alive.
    auto weak = std::make_shared<std::weak_ptr<Tween>>();
    auto report = [shape, reported, onWaypoint](int upTo) {
        if (!onWaypoint) return;
        // Progress fell back, so a new loop began. If point 1 of 3 was the last one heard and upTo
        // is now 0, the listener gets 2 and 3, then 0.
        if (upTo < *reported) {
            while (*reported < shape->LastPoint()) onWaypoint(++*reported);
            *reported = -1;
        }
        while (*reported < upTo) onWaypoint(++*reported);
    };
    auto tween = std::make_shared<Tween>(
        0.0f,
        [ref, shape, speed, weak] {
            Transform* t = ref.Get();
            if (!t) return;
            // The current position becomes point 0, which shifts the caller's points up by one:
            // the first point passed in is heard as index 1. Measure has to follow, as the
            // duration below uses the new length.
            shape->points().insert(shape->points().begin(), t->position());
            shape->Measure();
            // A path 10 units long at speed 2 lasts 5 seconds. A speed that is not positive gives
            // a duration of 0 rather than a division by zero.
            if (auto self = weak->lock()) self->SetDuration(speed > 0.0f ? shape->Length() / speed : 0.0f);
        },
        [ref, shape, report, lookAhead](float p) {
            Transform* t = ref.Get();
            if (!t) return;
            // Moved before it is turned, because the facing is taken from the new position to the
            // point ahead.
            t->SetPosition(shape->At(p));
            // LookAt keeps the facing once the point ahead is where the transform stands.
            if (lookAhead) t->LookAt(shape->At(std::min(p + *lookAhead, 1.0f)));
            // Reported last, so a listener that looks at the transform finds it at this frame's
            // position and facing.
            report(shape->PointReached(p));
        });
    *weak = tween;
    tween->SetTarget(transform);
    // Equal steps of time then cover equal steps of progress, which is what keeps the speed
    // constant. A caller may still set another ease on the returned tween.
    tween->SetEase(Ease::Linear);
    return Tweening::Run(tween);
}

}  // namespace

// The common way in for the factories and for tweens built by hand. With no module the tween is
// killed but still returned, so the caller can chain onto it or ask about its state as usual.
TweenPtr Tweening::Run(TweenPtr tween) {
    TweenModule* module = TweenModule::Instance();
    if (!module) {
        Log::Error("A tween was started with no engine running; it will not play");
        tween->Kill();
        return tween;
    }
    module->Add(tween);
    return tween;
}

TweenPtr Tweening::Fade(CanvasGroup* group, float to, float duration) {
    return MakeOn(group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, to, duration);
}

// Reads and writes only the alpha, whereas ColorTo writes all four channels. If both run on one
// graphic at the same time, they overwrite each other's alpha.
TweenPtr Tweening::Fade(Graphic* graphic, float to, float duration) {
    return MakeOn(graphic, [](Graphic& g) { return g.color().a; }, [](Graphic& g, float a) { g.SetAlpha(a); }, to, duration);
}

TweenPtr Tweening::ColorTo(Graphic* graphic, const Color& to, float duration) {
    return MakeOn(graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); }, to, duration);
}

TweenPtr Tweening::Fill(Image* image, float to, float duration) {
    return MakeOn(image, [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, to, duration);
}

// Both ends are given, so no start callback is needed. There is no target either: the returned
// tween is the handle for stopping this one alone.
TweenPtr Tweening::Value(float from, float to, float duration, std::function<void(float)> setter) {
    return Run(std::make_shared<Tween>(duration, nullptr, [from, to, setter](float p) {
        if (setter) setter(from + (to - from) * p);
    }));
}

TweenPtr Tweening::Value(int from, int to, float duration, std::function<void(int)> setter) {
    return Run(std::make_shared<Tween>(duration, nullptr, [from, to, setter](float p) {
        float v = static_cast<float>(from) + static_cast<float>(to - from) * p;
        // Rounds to the nearest, halves away from zero: from 0 to 10 at p = 0.25 is 2.5 and is
        // passed on as 3. A plain cast would cut down to 2 and reach the end value only at the
        // very last step.
        if (setter) setter(static_cast<int>(std::lround(v)));
    }));
}

// Value for integers with the text as target, so it is built by hand rather than on top of Value,
// whose tween has none.
TweenPtr Tweening::Count(Text* text, int from, int to, float duration) {
    Ref<Text> ref(text);
    auto tween = std::make_shared<Tween>(duration, nullptr, [ref, from, to](float p) {
        float v = static_cast<float>(from) + static_cast<float>(to - from) * p;
        if (Text* t = ref.Get()) t->SetText(NumberText::Grouped(std::lround(v)));
    });
    if (!text) Log::Error("A counter tween was started on a missing text");
    tween->SetTarget(text);
    return Run(tween);
}

TweenPtr Tweening::SliderValue(Slider* slider, float to, float duration) {
    return MakeOn(slider, [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); }, to, duration);
}

TweenPtr Tweening::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return MakeFree<float>(std::move(getter), std::move(setter), to, duration);
}

TweenPtr Tweening::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to, float duration) {
    return MakeFree<glm::vec2>(std::move(getter), std::move(setter), to, duration);
}

TweenPtr Tweening::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to, float duration) {
    return MakeFree<glm::vec3>(std::move(getter), std::move(setter), to, duration);
}

TweenPtr Tweening::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return MakeFree<Color>(std::move(getter), std::move(setter), to, duration);
}

TweenPtr Tweening::Move(Transform* transform, const glm::vec3& to, float duration) {
    return MakeOn(transform, [](Transform& t) { return t.position(); }, [](Transform& t, glm::vec3 p) { t.SetPosition(p); }, to, duration);
}

TweenPtr Tweening::MoveLocal(Transform* transform, const glm::vec3& to, float duration) {
    return MakeOn(transform, [](Transform& t) { return t.localPosition(); },
                  [](Transform& t, glm::vec3 p) { t.SetLocalPosition(p); }, to, duration);
}

TweenPtr Tweening::MoveLocalX(Transform* transform, float to, float duration) {
    return MakeOn(transform, [](Transform& t) { return t.localPosition().x; },
                  [](Transform& t, float x) {
                      // The other axes are read afresh on each update, so an X tween and a Y tween
                      // can run on one transform together without undoing each other.
                      glm::vec3 p = t.localPosition();
                      t.SetLocalPosition({x, p.y, p.z});
                  },
                  to, duration);
}

TweenPtr Tweening::MoveLocalY(Transform* transform, float to, float duration) {
    return MakeOn(transform, [](Transform& t) { return t.localPosition().y; },
                  [](Transform& t, float y) {
                      glm::vec3 p = t.localPosition();
                      t.SetLocalPosition({p.x, y, p.z});
                  },
                  to, duration);
}

TweenPtr Tweening::Scale(Transform* transform, const glm::vec3& to, float duration) {
    return MakeOn(transform, [](Transform& t) { return t.localScale(); }, [](Transform& t, glm::vec3 s) { t.SetLocalScale(s); }, to, duration);
}

TweenPtr Tweening::Scale(Transform* transform, float to, float duration) { return Scale(transform, glm::vec3(to), duration); }

TweenPtr Tweening::Rotate(Transform* transform, const glm::vec3& eulerTo, float duration) {
    Ref<Transform> ref(transform);
    auto from = std::make_shared<glm::quat>();
    // Converted once, when the tween is made; only the start rotation waits until the tween
    // starts.
    glm::quat to = Transform::FromEuler(eulerTo);
    auto tween = std::make_shared<Tween>(
        duration,
        [ref, from] {
            if (Transform* t = ref.Get()) *from = t->rotation();
        },
        [ref, from, to](float p) {
            // A world rotation, turned along the shorter arc: a target three quarters of a turn
            // away is reached by a quarter turn the other way. Blending the Euler angles would
            // instead go the long way round.
            if (Transform* t = ref.Get()) t->SetRotation(glm::slerp(*from, to, p));
        });
    tween->SetTarget(transform);
    return Run(tween);
}

TweenPtr Tweening::MoveAtSpeed(Transform* transform, const glm::vec3& to, float speed) {
    // Written as a negated comparison so that NaN is caught as well as zero and negative speeds.
    if (!(speed > 0.0f)) Log::Error("A move at a speed of {} was asked for; it lands at once", speed);
    Ref<Transform> ref(transform);
    auto from = std::make_shared<glm::vec3>(0.0f);
    auto weak = std::make_shared<std::weak_ptr<Tween>>();
    auto tween = std::make_shared<Tween>(
        0.0f,
        [ref, from, to, speed, weak] {
            Transform* t = ref.Get();
            if (!t) return;
            *from = t->position();
            // The distance is measured here because the transform may have moved between the call
            // and the start. From x = 2 to x = 12 at speed 5 this sets 2 seconds. The weak holder
            // works as in MakePathAtSpeed.
            if (auto self = weak->lock()) self->SetDuration(speed > 0.0f ? glm::length(to - *from) / speed : 0.0f);
        },
        [ref, from, to](float p) {
            if (Transform* t = ref.Get()) t->SetPosition(Lerp(*from, to, p));
        });
    *weak = tween;
    if (!transform) Log::Error("A tween was started on a missing target");
    tween->SetTarget(transform);
    tween->SetEase(Ease::Linear);
    return Run(tween);
}

TweenPtr Tweening::Jump(Transform* transform, const glm::vec3& to, float power, int jumps, float duration) {
    return MakeJump(transform, to, power, jumps, duration, false);
}

TweenPtr Tweening::JumpLocal(Transform* transform, const glm::vec3& to, float power, int jumps, float duration) {
    return MakeJump(transform, to, power, jumps, duration, true);
}

TweenPtr Tweening::ShakeRotation(Transform* transform, const glm::vec3& strength, float duration, int vibrato,
                                 float randomness, bool fadeOut) {
    Ref<Transform> ref(transform);
    // The arguments are w, x, y, z, so this is the identity rotation until the start callback
    // replaces it.
    auto from = std::make_shared<glm::quat>(1.0f, 0.0f, 0.0f, 0.0f);
    // Made once and shared by pointer, so every update samples the same set of swings.
    auto shake = std::make_shared<RotationShake>(strength, duration, vibrato, randomness, fadeOut);
    auto tween = std::make_shared<Tween>(
        duration,
        [ref, from] {
            if (Transform* t = ref.Get()) *from = t->localRotation();
        },
        [ref, from, shake](float p) {
            // The shake stands on the right, which applies it about the object's own axes. It is
            // built on the stored start rotation and not the current one, so the swings do not add
            // up from frame to frame.
            if (Transform* t = ref.Get()) t->SetLocalRotation(*from * shake->At(p));
        });
    if (!transform) Log::Error("A shake was started on a missing transform");
    tween->SetTarget(transform);
    tween->SetEase(Ease::Linear);
    return Run(tween);
}

TweenPtr Tweening::ShakeRotation(Transform* transform, float strength, float duration, int vibrato, float randomness,
                                 bool fadeOut) {
    return ShakeRotation(transform, glm::vec3(strength), duration, vibrato, randomness, fadeOut);
}

TweenPtr Tweening::PunchScale(Transform* transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Ref<Transform> ref(transform);
    auto from = std::make_shared<glm::vec3>(1.0f);
    auto tween = std::make_shared<Tween>(
        duration,
        [ref, from] {
            if (Transform* t = ref.Get()) *from = t->localScale();
        },
        [ref, from, punch, duration, vibrato, elasticity](float p) {
            // Computed from the stored start scale each time, so nothing accumulates. PunchWave is
            // 0 at p = 1, which brings back the exact start scale.
            if (Transform* t = ref.Get()) t->SetLocalScale(*from + punch * PunchWave(p, duration, vibrato, elasticity));
        });
    tween->SetTarget(transform);
    tween->SetEase(Ease::Linear);
    return Run(tween);
}

TweenPtr Tweening::PunchScaleBackTo(Transform* transform, const glm::vec3& punch, float duration, const glm::vec3& rest,
                                    int vibrato, float elasticity) {
    Ref<Transform> ref(transform);
    // PunchScale returns to the scale it found at its start. If that was 1.15 in the middle of an
    // earlier punch, it would end at 1.15 too; the completion callback then puts `rest` in place.
    return PunchScale(transform, punch, duration, vibrato, elasticity)->OnComplete([ref, rest] {
        if (Transform* t = ref.Get()) t->SetLocalScale(rest);
    });
}

TweenPtr Tweening::Path(Transform* transform, std::vector<glm::vec3> points, float duration, PathType type, bool local) {
    Ref<Transform> ref(transform);
    auto shape = std::make_shared<PathShape>(std::move(points), type);
    auto tween = std::make_shared<Tween>(
        duration,
        [ref, shape, local] {
            Transform* t = ref.Get();
            if (!t) return;
            // The start is read in the same space the update writes to, so the caller's points
            // must be local positions when `local` is set and world positions otherwise.
            shape->points().insert(shape->points().begin(), local ? t->localPosition() : t->position());
            shape->Measure();
        },
        [ref, shape, local](float p) {
            Transform* t = ref.Get();
            if (!t) return;
            glm::vec3 at = shape->At(p);
            local ? t->SetLocalPosition(at) : t->SetPosition(at);
        });
    tween->SetTarget(transform);
    return Run(tween);
}

TweenPtr Tweening::PathAtSpeed(Transform* transform, std::vector<glm::vec3> points, float speed,
                               std::function<void(int)> onWaypoint, PathType type) {
    return MakePathAtSpeed(transform, std::move(points), speed, std::move(onWaypoint), type, std::nullopt);
}

TweenPtr Tweening::PathAtSpeedLookingAhead(Transform* transform, std::vector<glm::vec3> points, float speed,
                                           float lookAhead, std::function<void(int)> onWaypoint, PathType type) {
    // A negative look-ahead becomes 0. Having a value at all is what turns the facing on;
    // PathAtSpeed passes nullopt and leaves the rotation alone.
    return MakePathAtSpeed(transform, std::move(points), speed, std::move(onWaypoint), type, std::max(0.0f, lookAhead));
}

TweenPtr Tweening::AnchorPos(RectTransform* rect, const glm::vec2& to, float duration) {
    return MakeOn(rect, [](RectTransform& r) { return r.anchoredPosition(); },
                  [](RectTransform& r, glm::vec2 p) { r.SetAnchoredPosition(p); }, to, duration);
}

TweenPtr Tweening::AnchorPosX(RectTransform* rect, float to, float duration) {
    return MakeOn(rect, [](RectTransform& r) { return r.anchoredPosition().x; },
                  [](RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); }, to, duration);
}

TweenPtr Tweening::AnchorPosY(RectTransform* rect, float to, float duration) {
    return MakeOn(rect, [](RectTransform& r) { return r.anchoredPosition().y; },
                  [](RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }, to, duration);
}

TweenPtr Tweening::Size(RectTransform* rect, const glm::vec2& to, float duration) {
    return MakeOn(rect, [](RectTransform& r) { return r.sizeDelta(); }, [](RectTransform& r, glm::vec2 s) { r.SetSizeDelta(s); }, to, duration);
}

TweenPtr Tweening::DelayedCall(float seconds, std::function<void()> callback) {
    // With neither a start nor an update callback the tween only measures time. The callback is
    // attached before Run, so it is in place when the module receives the tween.
    auto tween = std::make_shared<Tween>(seconds, nullptr, nullptr);
    tween->OnComplete(std::move(callback));
    return Run(tween);
}

int Tweening::Kill(const Object* target, bool complete) {
    TweenModule* module = TweenModule::Instance();
    // With no engine running there is nothing to kill, so the count is 0 and no error is logged.
    // This lets owners call it freely while the engine shuts down.
    return module ? module->Kill(target, complete) : 0;
}

int Tweening::KillOn(const GameObject* object, bool complete) {
    TweenModule* module = TweenModule::Instance();
    return module ? module->KillOn(object, complete) : 0;
}

int Tweening::KillAll(bool complete) {
    TweenModule* module = TweenModule::Instance();
    return module ? module->KillAll(complete) : 0;
}

int Tweening::Complete(const Object* target) { return Kill(target, true); }

bool Tweening::IsTweening(const Object* target) {
    TweenModule* module = TweenModule::Instance();
    return module && module->IsTweening(target);
}

}  // namespace engine
