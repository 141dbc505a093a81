/*
 * Builds the shared core behind each new tween or sequence, registers it with the TweenManager and
 * returns a handle that shares it. The typed To overloads and ToAlpha go through Make, while
 * NewSequence does the same steps for a timeline. Killing, completing and counting are passed
 * straight to the manager, so no state is kept here.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

namespace engine::tween {

namespace {

template <typename T>
ValueTween<T> Make(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    // A negative or NaN duration fails the comparison and becomes 0, so the tween reaches its end
    // on its first step.
    auto core = std::make_shared<detail::ValueCore<T>>(std::move(getter), std::move(setter), endValue,
                                                       duration > 0 ? duration : 0);
    // Registration comes before the return, so a tween whose handle is thrown away is still known
    // to the manager.
    TweenManager::Instance().Add(core);
    return ValueTween<T>(std::move(core));
}

}  // namespace

ValueTween<float> To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                     float duration) {
    return Make<float>(std::move(getter), std::move(setter), endValue, duration);
}
ValueTween<Vector2> To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                       float duration) {
    return Make<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
ValueTween<Vector3> To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                       float duration) {
    return Make<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
ValueTween<Color> To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                     float duration) {
    return Make<Color>(std::move(getter), std::move(setter), endValue, duration);
}

ValueTween<float> ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                          float duration) {
    auto get = [getter] { return getter().a; };
    // The colour is read again on every step, so red, green and blue changed by other code while
    // the fade runs are kept. The lambdas hold copies of both functions, because they outlive this
    // call.
    auto set = [getter, setter](float alpha) {
        Color c = getter();
        c.a = alpha;
        setter(c);
    };
    return Make<float>(get, set, endAlpha, duration);
}

Sequence NewSequence() {
    auto core = std::make_shared<detail::SequenceCore>();
    TweenManager::Instance().Add(core);
    return Sequence(std::move(core));
}

int KillAll(bool complete) {
    return TweenManager::Instance().KillAll(complete);
}
int KillByTarget(const void* target, bool complete) {
    return TweenManager::Instance().KillByTarget(target, complete);
}
int CompleteByTarget(const void* target, bool withCallbacks) {
    return TweenManager::Instance().CompleteByTarget(target, withCallbacks);
}
int ActiveTweenCount() {
    return TweenManager::Instance().ActiveCount();
}

}  // namespace engine::tween
