#pragma once
// Tweens: values moved over time by getter/setter functions, and sequences of them.
//
//   auto t = engine::tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f)
//                .SetEase(Ease::InQuad)
//                .SetUpdate(true)  // unscaled time: runs while the game is paused
//                .OnComplete([] { ... });
//   co_await t.AsTask();  // (TweenTasks.h)
//
// A tween plays at once: it starts moving in the frame it is made (see TweenManager.h), after
// its delay; it takes its start value from the getter when it starts. Handles are small
// shared references: copying one copies the reference, and a handle stays safe to use after
// its tween ended (queries answer "not active", commands do nothing). A default handle refers
// to no tween. A tween added to a sequence belongs to the sequence: commands on it are ignored.
//
// Callbacks: OnStart (the first time it plays, after the delay, and again after Restart),
// OnUpdate (after every move), OnStepComplete (every loop end), OnComplete (the end of the
// last loop; raised by Complete(), never by Kill()), OnKill (whenever it ends: killed,
// completed with auto-kill, target destroyed). A failure in a callback is logged and play
// goes on; a failure in a getter or setter is logged and ends the tween.
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

template <typename Self>
class TweenHandle {
public:
    // --- Settings: chain them where the tween is made; they apply from its next step.
    Self& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0) {
        if (core_) {
            core_->ease = {};
            core_->ease.ease = ease == Ease::Unset ? kDefaultEase : ease;
            core_->ease.overshootOrAmplitude = overshootOrAmplitude;
            core_->ease.period = period;
        }
        return self();
    }
    // A curve as ease: its keys' time span stands for one loop.
    Self& SetEase(const AnimationCurve& curve) {
        if (core_) {
            core_->ease = {};
            core_->ease.curve = std::make_shared<const AnimationCurve>(curve);
        }
        return self();
    }
    Self& SetEase(EaseFunction ease) {
        if (core_) {
            core_->ease = {};
            core_->ease.custom = std::move(ease);
        }
        return self();
    }
    Self& SetDelay(float seconds) {
        if (core_) core_->delay = seconds > 0 ? seconds : 0;
        return self();
    }
    // loops: how many times it plays (-1: endlessly); 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (core_) {
            core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            core_->loopType = type;
        }
        return self();
    }
    // true: unscaled time, so the tween also runs while the time scale is 0.
    Self& SetUpdate(bool unscaledTime) {
        if (core_) core_->unscaled = unscaledTime;
        return self();
    }
    // Identity for KillByTarget/CompleteByTarget.
    Self& SetTarget(const void* target) {
        if (core_) {
            core_->target = target;
            core_->targetLife.reset();
        }
        return self();
    }
    // A scene object as target also guards the tween: once the object is destroyed, the
    // tween kills itself instead of touching it.
    Self& SetTarget(const Object* target) {
        if (core_) {
            core_->target = target;
            core_->targetLife = target ? target->LifeToken() : nullptr;
        }
        return self();
    }
    // Kills the tween when the object is destroyed, without making it the target.
    Self& SetLink(const Object* object) {
        if (core_) core_->linkLife = object ? object->LifeToken() : nullptr;
        return self();
    }
    // false: the tween stays alive (complete, not playing) after its end, to be restarted.
    Self& SetAutoKill(bool autoKill) {
        if (core_) core_->autoKill = autoKill;
        return self();
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true) {
        if (core_) core_->relative = relative;
        return self();
    }
    // The duration given is a speed (units per second); the time follows from the distance.
    Self& SetSpeedBased(bool speedBased = true) {
        if (core_) core_->speedBased = speedBased;
        return self();
    }
    Self& OnStart(TweenCallback callback) { return Set(&detail::TweenCore::onStart, std::move(callback)); }
    Self& OnUpdate(TweenCallback callback) { return Set(&detail::TweenCore::onUpdate, std::move(callback)); }
    Self& OnStepComplete(TweenCallback callback) {
        return Set(&detail::TweenCore::onStepComplete, std::move(callback));
    }
    Self& OnComplete(TweenCallback callback) {
        return Set(&detail::TweenCore::onComplete, std::move(callback));
    }
    Self& OnKill(TweenCallback callback) { return Set(&detail::TweenCore::onKill, std::move(callback)); }

    // --- Control.
    // Ends the tween where it is (OnComplete is not raised), or first jumps to its end.
    void Kill(bool complete = false) {
        if (core_) core_->Kill(complete);
    }
    // Jumps to the end (raising OnComplete; a sequence skips its own inserted callbacks unless
    // asked). An endless tween cannot complete.
    void Complete(bool withCallbacks = false) {
        if (core_) core_->Complete(withCallbacks);
    }
    void Pause() {
        if (core_) core_->Pause();
    }
    void Play() {
        if (core_) core_->Play();
    }
    // Back to the start values and playing again (its delay too, unless told otherwise).
    void Restart(bool includeDelay = true) {
        if (core_) core_->Restart(includeDelay);
    }
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true) {
        if (core_) core_->Rewind(includeDelay);
    }

    // --- Queries.
    bool IsActive() const { return core_ && core_->IsActive(); }
    bool IsPlaying() const { return core_ && core_->IsPlaying(); }
    bool IsComplete() const { return core_ && core_->IsComplete(); }
    // Seconds played after the delay: over all loops, or inside the current loop.
    float Elapsed(bool includeLoops = true) const {
        if (!core_) return 0;
        return includeLoops ? static_cast<float>(core_->FullPosition()) : core_->ElapsedInLoop();
    }
    // Infinity for an endless tween.
    float Duration(bool includeLoops = true) const {
        if (!core_) return 0;
        return includeLoops ? static_cast<float>(core_->FullDuration()) : core_->duration;
    }
    int CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }
    int Loops() const { return core_ ? core_->loops : 0; }
    float Delay() const { return core_ ? core_->delay : 0; }
    const void* Target() const { return core_ ? core_->target : nullptr; }

    // Completes when the tween completes or is killed (at once if it already ended). Defined in
    // TweenTasks.h, which code that awaits a tween includes.
    Task<> AsTask() const;

    const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    Self& self() { return static_cast<Self&>(*this); }
    Self& Set(TweenCallback detail::TweenCore::*member, TweenCallback callback) {
        if (core_) (*core_).*member = std::move(callback);
        return self();
    }

    std::shared_ptr<detail::TweenCore> core_;
};

// A handle to any tween or sequence.
class Tween final : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
    template <typename S>
    Tween(const TweenHandle<S>& other) : TweenHandle(other.Core()) {}  // NOLINT: any handle is a Tween
};

// A tween of one value of type T (float, Vector2, Vector3, Color).
template <typename T>
class ValueTween final : public TweenHandle<ValueTween<T>> {
    using Base = TweenHandle<ValueTween<T>>;

public:
    ValueTween() = default;
    explicit ValueTween(std::shared_ptr<detail::ValueCore<T>> core) : Base(std::move(core)) {}

    // Turns it into a tween from the end value (an offset from the current value when
    // relative) to the current value, and shows the from value at once.
    ValueTween& From(bool relative = false) {
        if (auto* c = Value(); c && c->IsActive() && !c->IsStarted()) {
            T current = c->getter();
            c->startValue = relative ? current + c->endValue : c->endValue;
            c->endValue = current;
            c->relative = false;
            c->hasStart = true;
            Show(c->startValue);
        }
        return *this;
    }
    // A tween from the given value to the end value; shows the from value at once.
    ValueTween& From(T fromValue) {
        if (auto* c = Value(); c && c->IsActive() && !c->IsStarted()) {
            c->startValue = fromValue;
            c->hasStart = true;
            Show(fromValue);
        }
        return *this;
    }
    // Re-aim: new values, progress back to 0 (without pausing or showing anything).
    ValueTween& ChangeValues(T start, T end, float newDuration = -1) {
        if (auto* c = Value(); c && c->IsActive()) {
            c->startValue = start;
            c->hasStart = true;
            c->endValue = end;
            c->relative = false;
            if (newDuration >= 0) c->duration = newDuration;
            Reaim(*c);
        }
        return *this;
    }
    ValueTween& ChangeStartValue(T start, float newDuration = -1) {
        if (auto* c = Value(); c && c->IsActive()) {
            if (c->relative && c->IsStarted()) {
                c->endValue = c->resolvedEnd;
                c->relative = false;
            }
            c->startValue = start;
            c->hasStart = true;
            if (newDuration >= 0) c->duration = newDuration;
            Reaim(*c);
        }
        return *this;
    }
    // snapStartValue: take the start value anew from the getter.
    ValueTween& ChangeEndValue(T end, bool snapStartValue = false) {
        if (auto* c = Value(); c && c->IsActive()) {
            if (snapStartValue) {
                try {
                    c->startValue = c->getter();
                    c->hasStart = true;
                } catch (...) {
                }
            }
            c->endValue = end;
            c->relative = false;
            Reaim(*c);
        }
        return *this;
    }

    T StartValue() const { return Value() ? Value()->startValue : T{}; }
    // The absolute end once started; the value as given before.
    T EndValue() const {
        auto* c = Value();
        if (!c) return T{};
        return c->IsStarted() ? c->resolvedEnd : c->endValue;
    }

private:
    detail::ValueCore<T>* Value() const { return static_cast<detail::ValueCore<T>*>(this->core_.get()); }
    void Show(T value) {
        auto* c = Value();
        if (!c->TargetsAlive()) return;
        try {
            c->setter(value);
        } catch (...) {
        }
    }
    void Reaim(detail::ValueCore<T>& c) {
        if (c.IsStarted()) c.Resolve();
        if (!c.IsNested()) {
            bool playing = c.IsPlaying();
            c.Rewind(true);
            if (playing) c.Play();
        }
    }
};

// An ordered timeline of tweens, intervals and callbacks that plays as one tween.
class Sequence final : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenHandle(std::move(core)) {}

    // At the end of the timeline.
    Sequence& Append(const Tween& tween) { return InsertAt(Seq() ? Seq()->duration : 0, tween); }
    // Together with the tween (or interval, or callback) added last.
    Sequence& Join(const Tween& tween) { return InsertAt(Seq() ? Seq()->LastInsertTime() : 0, tween); }
    // At a time from the sequence's start; the timeline grows as needed.
    Sequence& Insert(float time, const Tween& tween) { return InsertAt(time, tween); }
    // At the start, moving everything else later.
    Sequence& Prepend(const Tween& tween) {
        if (auto* s = Seq()) s->Prepend(tween.Core());
        return *this;
    }
    Sequence& AppendInterval(float seconds) {
        if (auto* s = Seq()) s->AppendInterval(seconds);
        return *this;
    }
    Sequence& PrependInterval(float seconds) {
        if (auto* s = Seq()) s->PrependInterval(seconds);
        return *this;
    }
    Sequence& AppendCallback(TweenCallback callback) {
        if (auto* s = Seq()) s->InsertCallback(s->duration, std::move(callback));
        return *this;
    }
    Sequence& InsertCallback(float time, TweenCallback callback) {
        if (auto* s = Seq()) s->InsertCallback(time, std::move(callback));
        return *this;
    }

private:
    detail::SequenceCore* Seq() const { return static_cast<detail::SequenceCore*>(core_.get()); }
    Sequence& InsertAt(float time, const Tween& tween) {
        if (auto* s = Seq()) s->Insert(time, tween.Core());
        return *this;
    }
};

// --- Making tweens (each needs a running engine::Engine).
ValueTween<float> To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                     float duration);
ValueTween<Vector2> To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                       float duration);
ValueTween<Vector3> To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                       float duration);
ValueTween<Color> To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                     float duration);
// Only the alpha of a colour moves.
ValueTween<float> ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                          float duration);
Sequence NewSequence();

// --- Every running tween (root tweens and sequences; tweens inside sequences go with them).
// Each returns how many tweens it affected.
int KillAll(bool complete = false);
int KillByTarget(const void* target, bool complete = false);
int CompleteByTarget(const void* target, bool withCallbacks = false);
int ActiveTweenCount();
// A scene object is matched by the identity SetTarget(const Object*) stored.
inline int KillByTarget(const Object* target, bool complete = false) {
    return KillByTarget(static_cast<const void*>(target), complete);
}
inline int CompleteByTarget(const Object* target, bool withCallbacks = false) {
    return CompleteByTarget(static_cast<const void*>(target), withCallbacks);
}

}  // namespace engine::tween
