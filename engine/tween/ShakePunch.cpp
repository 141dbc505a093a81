/*
 * Moves a value away from its starting point and back in a series of jumps. A path is worked out
 * first, as offsets relative to the start with the time at which each jump ends; shakes draw it at
 * random, punches compute it. PathCore then reads the start value when the tween starts and adds
 * the eased offset on each render. Since the path is built once, when the tween is made, repeated
 * loops replay the same jumps.
 */
#include "engine/tween/ShakePunch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

namespace detail {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Jumps along the path: vibrato a second, at least two (out and back).
int JumpCount(int vibrato, float duration) {
    // The product is cut to a whole number: vibrato 10 over 0.25 seconds gives 2. The minimum also
    // keeps the divisions by count and ends.back() valid when the duration is zero.
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

// When each jump ends. Fading paths give later (smaller) jumps more time, as the
// library the game was written against does.
std::vector<float> JumpEnds(int count, float duration, bool growing) {
    // Raw lengths are worked out first and then scaled to fill the duration. Three growing jumps
    // over 1 second have lengths 1/3, 2/3 and 1, which sum to 2, so they are halved and end at
    // 1/6, 1/2 and 1.
    std::vector<float> lengths(count);
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        lengths[i] = growing ? duration * static_cast<float>(i + 1) / count : duration / count;
        sum += lengths[i];
    }
    float scale = sum > 0 ? duration / sum : 0;
    std::vector<float> ends(count);
    float t = 0;
    for (int i = 0; i < count; ++i) {
        t += lengths[i] * scale;
        ends[i] = t;
    }
    // Replaces the summed time, which may be slightly off through rounding, and turns a negative
    // duration into 0.
    ends.back() = std::max(0.0f, duration);
    return ends;
}

Vector3 ClampMagnitude(Vector3 v, float max) {
    float m = v.Magnitude();
    return m > max && m > 0 ? v * (max / m) : v;
}

// A negative limit counts as 0, because std::clamp requires its lower bound not to exceed the
// upper.
float ClampMagnitude(float v, float max) {
    return std::clamp(v, -std::max(max, 0.0f), std::max(max, 0.0f));
}

// The direction of the next jump in the plane: roughly back the way the last one went.
float NextAngle(float angle, float randomness, Random& random) {
    // With angle 30 and randomness 90 the result lies between -240 and -60; with randomness 0 the
    // jumps go back and forth on one line.
    return angle - 180.0f + random.Range(-randomness, randomness);
}

// Along one axis the jumps go up and down in turn: the angle of jump i is turned from straight
// up or down by up to `randomness`, without drifting (a drift would flatten the jumps).
struct AxisJumps {
    bool upFirst;
    float Factor(int i, float randomness, Random& random) const {
        // Angle 0 gives a factor of 1 and 180 gives -1. Randomness up to 90 shortens a jump but
        // keeps its side; beyond that it can change sides.
        float base = (i % 2 == 0) == upFirst ? 0.0f : 180.0f;
        return std::cos((base + random.Range(-randomness, randomness)) * kDegrees);
    }
};

template <typename T>
OffsetPath<T> Punch(float duration, T punch, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    OffsetPath<T> path;
    int count = JumpCount(vibrato, duration);
    float strength = Magnitude(punch);
    float decay = strength / count;
    path.ends = JumpEnds(count, duration, true);
    for (int i = 0; i < count - 1; ++i) {
        if (i == 0)
            path.offsets.push_back(punch);
        else if (i % 2 == 1)
            path.offsets.push_back(ClampMagnitude(punch, strength * elasticity) * -1.0f);
        else
            path.offsets.push_back(ClampMagnitude(punch, strength));
        strength -= decay;
    }
    // Brings the value home and completes one offset per entry in ends, which PathCore relies on
    // when it indexes both.
    path.offsets.push_back(T{});
    return path;
}

}  // namespace

OffsetPath<Vector3> ShakePath(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    Random& random = Random::Default();
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    OffsetPath<Vector3> path;
    int count = JumpCount(vibrato, duration);
    path.ends = JumpEnds(count, duration, fadeOut);
    // The direction in the plane starts anywhere; depth, when it shakes, goes in and out.
    float angle = random.Range(0.0f, 360.0f);
    bool shakesZ = strength.z != 0;
    // The random draw is skipped when depth does not shake, so a flat shake takes fewer numbers
    // from the generator.
    AxisJumps depth{shakesZ && random.Value() < 0.5f};
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) angle = NextAngle(angle, randomness, random);
        // With five jumps the scale runs 1, 0.8, 0.6, 0.4, and the closing zero offset takes the
        // fifth place.
        float k = fadeOut ? 1.0f - static_cast<float>(i) / count : 1.0f;
        path.offsets.push_back({std::cos(angle * kDegrees) * strength.x * k,
                                std::sin(angle * kDegrees) * strength.y * k,
                                shakesZ ? depth.Factor(i, randomness, random) * strength.z * k : 0.0f});
    }
    path.offsets.push_back({});
    return path;
}

OffsetPath<float> ShakePath(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    Random& random = Random::Default();
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    OffsetPath<float> path;
    int count = JumpCount(vibrato, duration);
    path.ends = JumpEnds(count, duration, fadeOut);
    // One axis has no plane to turn in, so a coin toss picks the first side and the jumps then
    // alternate.
    AxisJumps jumps{random.Value() < 0.5f};
    for (int i = 0; i < count - 1; ++i) {
        float k = fadeOut ? 1.0f - static_cast<float>(i) / count : 1.0f;
        path.offsets.push_back(jumps.Factor(i, randomness, random) * strength * k);
    }
    path.offsets.push_back(0);
    return path;
}

OffsetPath<Vector3> PunchPath(float duration, Vector3 punch, int vibrato, float elasticity) {
    return Punch(duration, punch, vibrato, elasticity);
}

OffsetPath<float> PunchPath(float duration, float punch, int vibrato, float elasticity) {
    return Punch(duration, punch, vibrato, elasticity);
}

namespace {

float Snap(float v) {
    return std::round(v);
}
Vector3 Snap(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// A tween along an offset path from the value it finds when it starts.
template <typename T>
class PathCore final : public TweenCore {
public:
    PathCore(std::function<T()> g, std::function<void(T)> s, OffsetPath<T> p, float d, bool snap)
        : getter(std::move(g)), setter(std::move(s)), path(std::move(p)), snapping(snap) {
        duration = d;
    }

    // Clearing the functions also frees whatever they captured, even if a handle keeps this object
    // alive.
    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
    }

protected:
    bool Startup() override {
        // Read at startup, not at creation, so the jumps are centred on where the value is by
        // then.
        start_ = getter();
        return true;
    }

    bool Render(double /*from*/, double to, bool reachEnd) override {
        // Uses the index of the last loop so that Apply picks the right direction for a yoyo. A
        // path with a positive duration has offset zero at both ends, so either way the value
        // finishes at its start.
        if (reachEnd) return Apply(loops > 0 ? loops - 1 : 0, duration);
        int loop = LoopIndexAt(to);
        // The subtraction is done in double to keep precision over many loops: with duration 0.5,
        // time 1.2 in loop 2 gives position 0.2.
        float pos = duration > 0 ? static_cast<float>(to - static_cast<double>(loop) * duration) : 0;
        return Apply(loop, std::max(0.0f, pos));
    }

    bool ShowStart() override { return Apply(0, 0); }

private:
    T Offset(float position) const {
        if (path.offsets.empty() || duration <= 0) return T{};
        position = std::clamp(position, 0.0f, duration);
        // Finds the first jump that ends at or after the position; a position exactly on a
        // boundary belongs to the jump that ends there.
        size_t i = 0;
        while (i + 1 < path.ends.size() && position > path.ends[i]) ++i;
        float begin = i == 0 ? 0.0f : path.ends[i - 1];
        float length = path.ends[i] - begin;
        T from = i == 0 ? T{} : path.offsets[i - 1];
        T change = path.offsets[i] - from;
        // A jump of no length counts as finished, which avoids dividing by zero.
        float t = length > 0 ? (position - begin) / length : 1.0f;
        // The last jump lands exactly on the start.
        if (i + 1 == path.offsets.size() && t >= 1) return T{};
        // The ease shapes each jump separately, not the tween as a whole.
        return from + change * ease.Evaluate(t);
    }

    bool Apply(int loopIndex, float position) {
        // Checked before the setter runs, since the setter may refer to a target that is gone.
        if (!TargetsAlive()) {
            Root()->KillInternal();
            return false;
        }
        // Odd yoyo loops run backwards: with duration 1, position 0.2 becomes 0.8.
        if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) position = duration - position;
        try {
            T value = start_ + Offset(position);
            // Snapping rounds the sum, not the offset, so a start of 2.4 finishes on 2.
            setter(snapping ? Snap(value) : value);
        } catch (...) {
            Fail("setter");
            return false;
        }
        return true;
    }

public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    OffsetPath<T> path;
    bool snapping = false;

private:
    T start_{};
};

// A negative duration is stored as 0, for which Offset gives zero. The core must be added to the
// manager before it is moved into the returned handle, as the move leaves the local pointer empty.
template <typename T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, OffsetPath<T> path, float duration,
           bool snapping) {
    auto core = std::make_shared<PathCore<T>>(std::move(getter), std::move(setter), std::move(path),
                                              duration > 0 ? duration : 0, snapping);
    TweenManager::Instance().Add(core);
    return Tween(std::move(core));
}

}  // namespace
}  // namespace detail

// The random path is drawn in this call, so two shakes with equal arguments generally differ.
Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
            Vector3 strength, int vibrato, float randomness, bool fadeOut, bool snapping) {
    return detail::Make<Vector3>(std::move(getter), std::move(setter),
                                 detail::ShakePath(duration, strength, vibrato, randomness, fadeOut),
                                 duration, snapping);
}

Tween Shake(std::function<float()> getter, std::function<void(float)> setter, float duration, float strength,
            int vibrato, float randomness, bool fadeOut, bool snapping) {
    return detail::Make<float>(std::move(getter), std::move(setter),
                               detail::ShakePath(duration, strength, vibrato, randomness, fadeOut), duration,
                               snapping);
}

Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
            float duration, int vibrato, float elasticity, bool snapping) {
    return detail::Make<Vector3>(std::move(getter), std::move(setter),
                                 detail::PunchPath(duration, punch, vibrato, elasticity), duration, snapping);
}

// The punch comes before the duration here, whereas Shake takes the duration first. Both are
// floats, so swapped arguments would still compile.
Tween Punch(std::function<float()> getter, std::function<void(float)> setter, float punch, float duration,
            int vibrato, float elasticity, bool snapping) {
    return detail::Make<float>(std::move(getter), std::move(setter),
                               detail::PunchPath(duration, punch, vibrato, elasticity), duration, snapping);
}

}  // namespace engine::tween
