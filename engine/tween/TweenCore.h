#pragma once
// The state machines behind tween handles. Game code uses the handles in Tween.h; this header
// is the shared part that the handles' inline templates need.
//
// A tween's progress is one number, its position along all its loops ("full position",
// seconds after its delay). Moving it (Goto) renders the tween at the new position and
// raises the callbacks crossed on the way. A root tween is moved by the manager every frame;
// a tween inside a sequence is moved by its sequence only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

enum class LoopType {
    Restart,      // every loop plays from the start again
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the previous one ended (sequences: as Restart)
};

using TweenCallback = std::function<void()>;
// A custom ease: normalised time (0..1) in, eased factor out.
using EaseFunction = std::function<float(float)>;

namespace detail {

class SequenceCore;

// Frame times and durations are floats added up in doubles: 3 x 0.1f falls a hair short of
// 0.3f. Positions this close to an end, a loop boundary or a callback count as there.
inline constexpr double kTimeTolerance = 1e-5;

struct EaseSpec {
    Ease ease = kDefaultEase;
    float overshootOrAmplitude = kDefaultOvershoot;
    float period = 0;
    std::shared_ptr<const AnimationCurve> curve;
    EaseFunction custom;

    float Evaluate(float t) const;
};

class TweenCore {
public:
    TweenCore();
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- Settings, written by the handles.
    EaseSpec ease;
    float delay = 0;
    float duration = 0;  // one loop; the speed for a speed-based tween until it starts
    int loops = 1;       // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool speedBased = false;
    const void* target = nullptr;
    std::shared_ptr<Object::Life> targetLife;  // set when the target is a scene object
    std::shared_ptr<Object::Life> linkLife;
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // --- Control (root tweens; ignored on a tween that sits in a sequence).
    void Kill(bool complete);
    void Complete(bool withCallbacks);
    void Pause();
    void Play();
    void Restart(bool includeDelay);
    void Rewind(bool includeDelay);

    // --- Queries.
    bool IsActive() const { return active_; }
    bool IsPlaying() const;
    bool IsComplete() const { return complete_; }
    bool IsStarted() const { return startupDone_; }
    bool IsNested() const { return parent_ != nullptr; }
    bool IsSequence() const { return isSequence_; }
    double FullDuration() const;
    double FullPosition() const { return full_; }
    float ElapsedInLoop() const;
    int CompletedLoops() const { return CompletedLoopsAt(full_, complete_); }
    bool TargetsAlive() const;
    Task<> CompletionTask();

    // --- Used by the manager and by sequences.
    // Moves the root by a frame's time (after its delay). Does nothing while paused.
    void Advance(float dt);
    // Ends the tween now: raises OnKill, completes its awaiters. Safe inside callbacks.
    void KillInternal();
    // Ends a tween inside a sequence together with its sequence (no OnKill of its own).
    void EndWithParent();
    // Ends the tween because its engine is gone: no callbacks, awaiters see a cancellation.
    void Abandon();
    // Drops every callable (and what they captured) of a killed tween; called between frames.
    virtual void Release();
    // Moves to a full position, clamped to [0, FullDuration]. False when the tween (or the
    // sequence that holds it) was killed or redirected by a callback on the way.
    bool Goto(double position);
    // Back to position 0, showing the start values when the tween had started.
    bool RewindState();
    TweenCore* Root();
    void SetParent(SequenceCore* parent) { parent_ = parent; }
    SequenceCore* Parent() const { return parent_; }

protected:
    // Captures start values; false when the target is gone.
    virtual bool Startup() = 0;
    // Shows the tween at `to` after it was at `from` (full positions). False to abort.
    virtual bool Render(double from, double to, bool reachEnd) = 0;
    // Shows the state at position 0 (start values; a sequence rewinds its children).
    virtual bool ShowStart() = 0;
    virtual void DeactivateChildren() {}
    virtual void AbandonChildren() {}

    struct Guard {
        TweenCore* root;
        uint64_t serial;
        bool Ok() const { return root->active_ && root->serial_ == serial; }
    };
    Guard MakeGuard() {
        TweenCore* root = Root();
        return {root, root->serial_};
    }
    void Invoke(const TweenCallback& callback);
    // A failure from a getter, setter or ease: logged, and the tween (with its sequence) ends.
    void Fail(const char* what);
    void ResolveCompletion();
    // Loop index and position inside that loop for a full position that is not the end.
    int LoopIndexAt(double full) const;
    int CompletedLoopsAt(double full, bool complete) const;

    bool isSequence_ = false;
    bool fireSequenceCallbacks_ = true;  // root of a sequence: false while Complete() skips them

private:
    friend class SequenceCore;
    bool DoStartup();

    SequenceCore* parent_ = nullptr;
    bool active_ = true;
    bool playing_ = true;
    bool startupDone_ = false;
    bool playedOnce_ = false;
    bool complete_ = false;
    bool delayComplete_ = false;
    float elapsedDelay_ = 0;
    double full_ = 0;
    uint64_t serial_ = 0;
    std::unique_ptr<TaskCompletionSource<>> completion_;  // made when first awaited
};

// ---------------------------------------------------------------------------------------------
// Value arithmetic for the tweened types.
inline float Magnitude(float v) {
    return std::fabs(v);
}
inline float Magnitude(Vector2 v) {
    return v.Magnitude();
}
inline float Magnitude(Vector3 v) {
    return v.Magnitude();
}
inline float Magnitude(Color c) {
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a);
}
inline Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color operator-(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color operator*(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

template <typename T>
class ValueCore final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T startValue{};
    T endValue{};     // as given: an offset while `relative`
    T resolvedEnd{};  // absolute, once started
    bool hasStart = false;
    // Adjusts start and end when the tween starts (shortest-way rotation).
    std::function<void(T& start, T& end)> adjustOnStartup;

    ValueCore(std::function<T()> g, std::function<void(T)> s, T end, float d)
        : getter(std::move(g)), setter(std::move(s)), endValue(end) {
        duration = d;
    }

    T Change() const { return resolvedEnd - startValue; }

    // Recomputes the absolute end after a change of start or end value.
    void Resolve() {
        resolvedEnd = relative ? startValue + endValue : endValue;
        if (adjustOnStartup) adjustOnStartup(startValue, resolvedEnd);
    }

    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
        adjustOnStartup = nullptr;
    }

    // Shows the value of a loop at a position inside it.
    bool Apply(int loopIndex, float position) {
        if (!TargetsAlive()) {
            Root()->KillInternal();
            return false;
        }
        float t = duration > 0 ? position / duration : 1.0f;
        if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1 - t;
        T change = Change();
        T from = startValue;
        if (loopType == LoopType::Incremental && loopIndex > 0)
            from = from + change * static_cast<float>(loopIndex);
        try {
            float eased = ease.Evaluate(t);
            setter(from + change * eased);
        } catch (...) {
            Fail("setter");
            return false;
        }
        return true;
    }

protected:
    bool Startup() override {
        if (!hasStart) startValue = getter();
        Resolve();
        if (speedBased && !IsNested()) {
            float speed = duration;
            duration = speed > 0 ? Magnitude(Change()) / speed : 0;
        }
        return true;
    }

    bool Render(double /*from*/, double to, bool reachEnd) override {
        if (reachEnd) return Apply(loops > 0 ? loops - 1 : 0, duration);
        int loop = LoopIndexAt(to);
        float pos = duration > 0 ? static_cast<float>(to - static_cast<double>(loop) * duration) : 0;
        return Apply(loop, std::max(0.0f, pos));
    }

    bool ShowStart() override { return Apply(0, 0); }
};

// ---------------------------------------------------------------------------------------------
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    // False (with a warning) when the tween cannot join: started sequence, ended or nested tween.
    bool Insert(float at, const std::shared_ptr<TweenCore>& tween);
    void Prepend(const std::shared_ptr<TweenCore>& tween);
    bool InsertCallback(float at, TweenCallback callback);
    void AppendInterval(float interval);
    void PrependInterval(float interval);
    float LastInsertTime() const { return lastInsertTime_; }
    void Release() override;

protected:
    bool Startup() override;
    bool Render(double from, double to, bool reachEnd) override;
    bool ShowStart() override;
    void DeactivateChildren() override;
    void AbandonChildren() override;

private:
    struct Item {
        float start = 0;
        float end = 0;
        std::shared_ptr<TweenCore> tween;  // or a callback
        TweenCallback callback;
    };
    bool CanAdd(const char* operation) const;
    bool Accepts(const std::shared_ptr<TweenCore>& tween, const char* operation) const;
    void AddItem(Item item);
    void Shift(float by);
    // Drives the children along the timeline of one loop, to the given position of that loop.
    bool DriveLoop(int loop, float position, Guard guard);
    bool Drive(float from, float to, bool includeFrom, Guard guard);
    bool RewindChildren();
    friend class TweenCore;

    std::vector<Item> items_;
    float lastInsertTime_ = 0;
    float timeline_ = 0;  // where the children were last driven to, in one loop's time
    bool freshLoop_ = true;
};

}  // namespace detail
}  // namespace engine::tween
