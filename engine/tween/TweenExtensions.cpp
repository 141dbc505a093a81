/*
 * Builds tweens of a GameObject's position, scale and rotation by wrapping the object's accessors
 * in a getter and a setter and handing these to To, Shake or Punch. The lambdas hold a bare
 * pointer that does not keep the object alive, so each of these tweens also gets the object as its
 * target, which ValueCore::Apply checks before it calls a setter. Null objects are turned away
 * before any lambda is made, because the lambdas dereference the pointer unchecked. The Fade
 * functions at the end work on callables from the caller and set no target.
 */
#include "engine/tween/TweenExtensions.h"

#include <cmath>

#include "engine/tween/ShakePunch.h"

namespace engine::tween {

namespace {

// A float tween of one component of a transform vector.
template <typename Get, typename Set>
ValueTween<float> Axis(GameObject* object, Get get, Set set, float Vector3::*axis, float endValue,
                       float duration) {
    if (!object) return {};
    auto getter = [object, get, axis] { return (object->*get)().*axis; };
    // The vector is read afresh on every step and only one component is replaced. The other two
    // keep whatever was written since the last step, so an x tween and a y tween can run on the
    // same object together.
    auto setter = [object, get, set, axis](float v) {
        Vector3 p = (object->*get)();
        p.*axis = v;
        (object->*set)(p);
    };
    // KillByTarget compares plain addresses, so the object is passed as an Object pointer here and
    // in the other helpers alike.
    return To(getter, setter, endValue, duration).SetTarget(static_cast<const Object*>(object));
}

// Writes all three components on every step. If an Axis tween runs on the same property at the
// same time, whichever is advanced later in the frame wins for that component.
template <typename Get, typename Set>
ValueTween<Vector3> Whole(GameObject* object, Get get, Set set, Vector3 endValue, float duration) {
    if (!object) return {};
    auto getter = [object, get] { return (object->*get)(); };
    auto setter = [object, set](Vector3 v) { (object->*set)(v); };
    return To(getter, setter, endValue, duration).SetTarget(static_cast<const Object*>(object));
}

}  // namespace

ValueTween<Vector3> MoveLocal(GameObject* object, Vector3 endValue, float duration) {
    return Whole(object, &GameObject::LocalPosition, &GameObject::SetLocalPosition, endValue, duration);
}
ValueTween<float> MoveLocalX(GameObject* object, float endValue, float duration) {
    return Axis(object, &GameObject::LocalPosition, &GameObject::SetLocalPosition, &Vector3::x, endValue,
                duration);
}
ValueTween<float> MoveLocalY(GameObject* object, float endValue, float duration) {
    return Axis(object, &GameObject::LocalPosition, &GameObject::SetLocalPosition, &Vector3::y, endValue,
                duration);
}
ValueTween<float> MoveLocalZ(GameObject* object, float endValue, float duration) {
    return Axis(object, &GameObject::LocalPosition, &GameObject::SetLocalPosition, &Vector3::z, endValue,
                duration);
}
ValueTween<Vector3> Move(GameObject* object, Vector3 endValue, float duration) {
    return Whole(object, &GameObject::Position, &GameObject::SetPosition, endValue, duration);
}
// The two components that Axis puts back are read through Position as well, so all three stay in
// the same space when they are written.
ValueTween<float> MoveX(GameObject* object, float endValue, float duration) {
    return Axis(object, &GameObject::Position, &GameObject::SetPosition, &Vector3::x, endValue, duration);
}
ValueTween<float> MoveY(GameObject* object, float endValue, float duration) {
    return Axis(object, &GameObject::Position, &GameObject::SetPosition, &Vector3::y, endValue, duration);
}

ValueTween<Vector3> Scale(GameObject* object, Vector3 endValue, float duration) {
    return Whole(object, &GameObject::LocalScale, &GameObject::SetLocalScale, endValue, duration);
}
ValueTween<Vector3> Scale(GameObject* object, float uniformEndValue, float duration) {
    // The uniform value covers z too, unlike the single-strength ShakeScale, which leaves z at 0.
    return Scale(object, Vector3(uniformEndValue, uniformEndValue, uniformEndValue), duration);
}
ValueTween<float> ScaleX(GameObject* object, float endValue, float duration) {
    return Axis(object, &GameObject::LocalScale, &GameObject::SetLocalScale, &Vector3::x, endValue, duration);
}
ValueTween<float> ScaleY(GameObject* object, float endValue, float duration) {
    return Axis(object, &GameObject::LocalScale, &GameObject::SetLocalScale, &Vector3::y, endValue, duration);
}
ValueTween<float> ScaleZ(GameObject* object, float endValue, float duration) {
    return Axis(object, &GameObject::LocalScale, &GameObject::SetLocalScale, &Vector3::z, endValue, duration);
}

ValueTween<float> Rotate(GameObject* object, float endDegrees, float duration, RotateMode mode) {
    if (!object) return {};
    auto tween = To([object] { return object->Rotation(); }, [object](float d) { object->SetRotation(d); },
                    endDegrees, duration)
                     .SetTarget(static_cast<const Object*>(object));
    // The cast is unchecked: it relies on To making a ValueCore<float> for a float getter and
    // setter.
    auto* core = static_cast<detail::ValueCore<float>*>(tween.Core().get());
    switch (mode) {
        case RotateMode::Fast:
            // The start moves by whole turns, so that the tween ends on exactly the angle asked for.
            core->adjustOnStartup = [](float& start, float& end) {
                // std::remainder gives a value from -180 to 180. From 350 to 10 the difference is
                // -340, the remainder 20, and the start becomes -10: the same angle, now 20
                // degrees from the end. A difference of whole turns gives no movement. Resolve can
                // run this again without harm, since a start already within half a turn stays put.
                // A speed-based tween takes its duration from the shortened way: at speed 40 this
                // one lasts 0.5 seconds, not 8.5.
                start = end - std::remainder(end - start, 360.0f);
            };
            break;
        // Without an adjustment the value runs straight between the numbers: 350 to 10 turns back
        // through 340 degrees.
        case RotateMode::FastBeyond360:
            break;
        // Resolve adds the angle to the captured start: 90 from 350 ends at 440, and 720 makes two
        // full turns, as nothing shortens the way.
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            tween.SetRelative(true);
            break;
    }
    return tween;
}

namespace {

// Expects a non-null object; the callers test for null first, before they build the lambdas.
Tween Targeted(Tween tween, GameObject* object) {
    return tween.SetTarget(static_cast<const Object*>(object));
}

std::function<Vector3()> LocalPositionOf(GameObject* object) {
    return [object] { return object->LocalPosition(); };
}
std::function<void(Vector3)> SetLocalPositionOf(GameObject* object) {
    return [object](Vector3 v) { object->SetLocalPosition(v); };
}
std::function<Vector3()> ScaleOf(GameObject* object) {
    return [object] { return object->LocalScale(); };
}
std::function<void(Vector3)> SetScaleOf(GameObject* object) {
    return [object](Vector3 v) { object->SetLocalScale(v); };
}
std::function<float()> RotationOf(GameObject* object) {
    return [object] { return object->Rotation(); };
}
std::function<void(float)> SetRotationOf(GameObject* object) {
    return [object](float d) { object->SetRotation(d); };
}

}  // namespace

Tween ShakePosition(GameObject* object, float duration, float strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    // The Vector3 argument selects the overload below, which also does the null test.
    return ShakePosition(object, duration, Vector3(strength, strength, 0), vibrato, randomness, snapping,
                         fadeOut);
}
Tween ShakePosition(GameObject* object, float duration, Vector3 strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    if (!object) return {};
    // Shake takes fadeOut before snapping, the reverse of this function's own parameters. Both are
    // bool, so a mix-up would still compile.
    return Targeted(Shake(LocalPositionOf(object), SetLocalPositionOf(object), duration, strength, vibrato,
                          randomness, fadeOut, snapping),
                    object);
}
Tween ShakeRotation(GameObject* object, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    if (!object) return {};
    return Targeted(
        Shake(RotationOf(object), SetRotationOf(object), duration, strength, vibrato, randomness, fadeOut),
        object);
}
Tween ShakeScale(GameObject* object, float duration, float strength, int vibrato, float randomness,
                 bool fadeOut) {
    return ShakeScale(object, duration, Vector3(strength, strength, 0), vibrato, randomness, fadeOut);
}
Tween ShakeScale(GameObject* object, float duration, Vector3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    if (!object) return {};
    return Targeted(
        Shake(ScaleOf(object), SetScaleOf(object), duration, strength, vibrato, randomness, fadeOut), object);
}
Tween PunchPosition(GameObject* object, Vector3 punch, float duration, int vibrato, float elasticity,
                    bool snapping) {
    if (!object) return {};
    // Punch takes the punch before the duration, while Shake takes the duration first.
    return Targeted(Punch(LocalPositionOf(object), SetLocalPositionOf(object), punch, duration, vibrato,
                          elasticity, snapping),
                    object);
}
Tween PunchScale(GameObject* object, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!object) return {};
    return Targeted(Punch(ScaleOf(object), SetScaleOf(object), punch, duration, vibrato, elasticity), object);
}
Tween PunchRotation(GameObject* object, Vector3 punch, float duration, int vibrato, float elasticity) {
    // Only z counts, as rotation is a single angle: a punch of (5, 5, 30) acts as 30 degrees.
    return PunchRotation(object, punch.z, duration, vibrato, elasticity);
}
Tween PunchRotation(GameObject* object, float punchDegrees, float duration, int vibrato, float elasticity) {
    if (!object) return {};
    // Here punch and duration are both floats, so the compiler would not notice if they were
    // swapped.
    return Targeted(
        Punch(RotationOf(object), SetRotationOf(object), punchDegrees, duration, vibrato, elasticity),
        object);
}

// The caller's getter type picks the overload: colours go through ToAlpha, plain floats straight
// to To. With no target set here, nothing ties the tween to its owner's life until the caller adds
// a target or link.
ValueTween<float> Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration) {
    return ToAlpha(std::move(getter), std::move(setter), endAlpha, duration);
}
ValueTween<float> Fade(std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
                       float duration) {
    return To(std::move(getter), std::move(setter), endAlpha, duration);
}

}  // namespace engine::tween
