#include "engine/tween/TweenExtensions.h"

#include <cmath>

namespace engine::tween {

namespace {

// A float tween of one component of a transform vector.
template <typename Get, typename Set>
ValueTween<float> Axis(GameObject* object, Get get, Set set, float Vector3::*axis, float endValue,
                       float duration) {
    if (!object) return {};
    auto getter = [object, get, axis] { return (object->*get)().*axis; };
    auto setter = [object, get, set, axis](float v) {
        Vector3 p = (object->*get)();
        p.*axis = v;
        (object->*set)(p);
    };
    return To(getter, setter, endValue, duration).SetTarget(static_cast<const Object*>(object));
}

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
    auto* core = static_cast<detail::ValueCore<float>*>(tween.Core().get());
    switch (mode) {
        case RotateMode::Fast:
            // The start moves by whole turns, so that the tween ends on exactly the angle asked for.
            core->adjustOnStartup = [](float& start, float& end) {
                start = end - std::remainder(end - start, 360.0f);
            };
            break;
        case RotateMode::FastBeyond360:
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            tween.SetRelative(true);
            break;
    }
    return tween;
}

ValueTween<float> Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration) {
    return ToAlpha(std::move(getter), std::move(setter), endAlpha, duration);
}
ValueTween<float> Fade(std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
                       float duration) {
    return To(std::move(getter), std::move(setter), endAlpha, duration);
}

}  // namespace engine::tween
