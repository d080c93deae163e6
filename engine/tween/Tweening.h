#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class Object;
class RectTransform;
class Slider;
class Text;
class Transform;

enum class PathType {
    /// Straight lines between the points.
    Linear,
    /// A smooth curve through the points.
    CatmullRom,
};

/// Makes and controls tweens (see Tween): each factory starts a tween on the running engine's
/// tween module and returns it for chaining (`Tweening::Fade(group, 0, 0.5f)->SetEase(...)`).
/// Tweens of a component or transform have it as their target, so they can be killed by it
/// and die with it; Kill matches the target exactly (a scale tween targets the Transform, an
/// anchored move the RectTransform); KillOn takes a whole game object.
class Tweening {
public:
    // Fades and colours
    static TweenPtr Fade(CanvasGroup* group, float to, float duration);
    /// The graphic's colour alpha (an image or a text).
    static TweenPtr Fade(Graphic* graphic, float to, float duration);
    static TweenPtr ColorTo(Graphic* graphic, const Color& to, float duration);
    static TweenPtr Fill(Image* image, float to, float duration);

    // Values: a setter called every frame with the current value.
    static TweenPtr Value(float from, float to, float duration, std::function<void(float)> setter);
    /// A counter: the value is rounded to the nearest integer.
    static TweenPtr Value(int from, int to, float duration, std::function<void(int)> setter);
    /// A counter written into a text with its thousands grouped ("1,500"), targeting the text.
    static TweenPtr Count(Text* text, int from, int to, float duration);
    /// A slider's value, from where it is when the tween starts.
    static TweenPtr SliderValue(Slider* slider, float to, float duration);
    /// From whatever the getter reads when the tween starts.
    static TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static TweenPtr To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 to, float duration);
    static TweenPtr To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to, float duration);
    static TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

    // Transforms
    static TweenPtr Move(Transform* transform, const glm::vec3& to, float duration);
    static TweenPtr MoveLocal(Transform* transform, const glm::vec3& to, float duration);
    static TweenPtr MoveLocalX(Transform* transform, float to, float duration);
    static TweenPtr MoveLocalY(Transform* transform, float to, float duration);
    static TweenPtr Scale(Transform* transform, const glm::vec3& to, float duration);
    static TweenPtr Scale(Transform* transform, float to, float duration);
    static TweenPtr Rotate(Transform* transform, const glm::vec3& eulerTo, float duration);
    /// A straight move to `to` in world space at `speed` units a second, from where the
    /// transform is when the tween starts: the duration is that distance over the speed.
    /// Linear unless an ease is set. A speed of zero or less is an error; the move then lands
    /// at once.
    static TweenPtr MoveAtSpeed(Transform* transform, const glm::vec3& to, float speed);
    /// Hops to `to` in world space: along the straight line from where the transform is when
    /// the tween starts, lifted by `jumps` arcs (at least one), each rising `power` units
    /// above the line at its middle and coming down onto it; it lands exactly on `to`.
    static TweenPtr Jump(Transform* transform, const glm::vec3& to, float power, int jumps, float duration);
    /// The same in the parent's space: `to` is a local position, the arcs rise along the
    /// parent's up.
    static TweenPtr JumpLocal(Transform* transform, const glm::vec3& to, float power, int jumps, float duration);
    /// Shakes the local rotation about the object's own axes and ends at the rotation it
    /// started from (see RotationShake): `vibrato` swings a second, each at most `strength`
    /// degrees about each axis, the next one's way turned aside by up to `randomness` degrees,
    /// shrinking to nothing with fadeOut. The swings are drawn from engine::Random as the tween
    /// is made. Linear unless an ease is set.
    static TweenPtr ShakeRotation(Transform* transform, const glm::vec3& strength, float duration, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
    /// The same strength about every axis.
    static TweenPtr ShakeRotation(Transform* transform, float strength, float duration, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
    /// Shakes the local scale towards scale + punch and back, `vibrato` swings per second,
    /// fading out; ends at the start scale. Elasticity 1 swings as far back as forth, 0 only
    /// forth. Linear unless an ease is set.
    static TweenPtr PunchScale(Transform* transform, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    /// The same, then the scale set to `rest` once it ends (a widget punched again and again
    /// always comes back to its size).
    static TweenPtr PunchScaleBackTo(Transform* transform, const glm::vec3& punch, float duration, const glm::vec3& rest,
                                     int vibrato = 10, float elasticity = 1.0f);
    /// Along the points from where the transform is when the tween starts, at an even speed.
    static TweenPtr Path(Transform* transform, std::vector<glm::vec3> points, float duration,
                         PathType type = PathType::Linear, bool local = false);
    /// Along the points at `speed` units a second, from where the transform is when the tween
    /// starts; that start counts as point 0 and each loop begins there again. `onWaypoint` hears
    /// the index of every point reached in turn, 0 included, at the start of each loop too.
    /// Linear unless an ease is set.
    static TweenPtr PathAtSpeed(Transform* transform, std::vector<glm::vec3> points, float speed,
                                std::function<void(int)> onWaypoint = {}, PathType type = PathType::Linear);
    /// The same, the transform turned each frame to face the point `lookAhead` further on
    /// along the path, as a share of the whole path (0.2 looks a fifth of it ahead), its up
    /// toward world up. Near the end it faces the last point, and once there keeps its facing.
    static TweenPtr PathAtSpeedLookingAhead(Transform* transform, std::vector<glm::vec3> points, float speed,
                                            float lookAhead, std::function<void(int)> onWaypoint = {},
                                            PathType type = PathType::Linear);

    // Rectangles
    static TweenPtr AnchorPos(RectTransform* rect, const glm::vec2& to, float duration);
    static TweenPtr AnchorPosX(RectTransform* rect, float to, float duration);
    static TweenPtr AnchorPosY(RectTransform* rect, float to, float duration);
    static TweenPtr Size(RectTransform* rect, const glm::vec2& to, float duration);

    /// Calls back after a delay of game time (a tween with nothing to drive).
    static TweenPtr DelayedCall(float seconds, std::function<void()> callback);

    // Control
    static int Kill(const Object* target, bool complete = false);
    static int KillOn(const GameObject* object, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target);
    static bool IsTweening(const Object* target);

    /// Starts a tween built by hand (the factories use it).
    static TweenPtr Run(TweenPtr tween);
};

}  // namespace engine
