#pragma once
// Shortcuts that tween a scene object's transform. Each tween has the object as its target,
// so KillByTarget(object) stops it, and it kills itself once the object is destroyed.
// A null object gives an empty handle (every command on it does nothing).
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// How a rotation travels to its end angle (degrees around z).
enum class RotateMode {
    Fast,           // the shorter way round, never more than half a turn
    FastBeyond360,  // straight to the angle given, however many turns that is
    WorldAxisAdd,   // the angle is added to the current one
    LocalAxisAdd,   // the same (rotation has one axis here)
};

ValueTween<Vector3> MoveLocal(GameObject* object, Vector3 endValue, float duration);
ValueTween<float> MoveLocalX(GameObject* object, float endValue, float duration);
ValueTween<float> MoveLocalY(GameObject* object, float endValue, float duration);
ValueTween<float> MoveLocalZ(GameObject* object, float endValue, float duration);
// World position.
ValueTween<Vector3> Move(GameObject* object, Vector3 endValue, float duration);
ValueTween<float> MoveX(GameObject* object, float endValue, float duration);
ValueTween<float> MoveY(GameObject* object, float endValue, float duration);

ValueTween<Vector3> Scale(GameObject* object, Vector3 endValue, float duration);
ValueTween<Vector3> Scale(GameObject* object, float uniformEndValue, float duration);
ValueTween<float> ScaleX(GameObject* object, float endValue, float duration);
ValueTween<float> ScaleY(GameObject* object, float endValue, float duration);
ValueTween<float> ScaleZ(GameObject* object, float endValue, float duration);

ValueTween<float> Rotate(GameObject* object, float endDegrees, float duration,
                         RotateMode mode = RotateMode::Fast);

// Shakes and punches of the transform (see ShakePunch.h). Positions are local and shake in the
// x-y plane (a vector strength with a z part shakes z too); rotations turn about z (degrees).
Tween ShakePosition(GameObject* object, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(GameObject* object, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(GameObject* object, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(GameObject* object, float duration, float strength = 1, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
Tween ShakeScale(GameObject* object, float duration, Vector3 strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
Tween PunchPosition(GameObject* object, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1,
                    bool snapping = false);
Tween PunchScale(GameObject* object, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// The z part of the punch, in degrees.
Tween PunchRotation(GameObject* object, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween PunchRotation(GameObject* object, float punchDegrees, float duration, int vibrato = 10,
                    float elasticity = 1);

// Fades of anything with a colour or an alpha, through its getter and setter. Give the
// tween a target (SetTarget/SetLink) when the owner can be destroyed while it runs.
ValueTween<float> Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration);
ValueTween<float> Fade(std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
                       float duration);

}  // namespace engine::tween
