#pragma once
// Shakes and punches: tweens that move a value away from where it starts and bring it back.
//
// A shake jumps `vibrato` times a second in random directions around the start value, up to
// `strength` away (per axis for a vector strength); `randomness` (0..180 degrees) is how far
// each jump may turn from straight back the other way; with `fadeOut` the jumps shrink to
// nothing towards the end and slow down as they do. A punch swings towards `punch` and back
// through the start, `vibrato` times a second, each swing weaker than the one before;
// `elasticity` (0..1) is how far it swings past the start (0: not at all). Both end exactly on
// the start value. Positions shake in the screen plane (x, y); a vector strength with a z part
// shakes z as well.
//
// The path is drawn when the tween is made, from engine::Random::Default(), so a seeded run
// shakes the same way every time. The tween's ease shapes every jump, not the whole path (the
// default ease is the library's). Loops replay the same path (yoyo loops run it backwards).
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
            Vector3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true,
            bool snapping = false);
// One value: the jumps go alternately up and down (angles, for instance).
Tween Shake(std::function<float()> getter, std::function<void(float)> setter, float duration, float strength,
            int vibrato = 10, float randomness = 90, bool fadeOut = true, bool snapping = false);

Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
            float duration, int vibrato = 10, float elasticity = 1, bool snapping = false);
Tween Punch(std::function<float()> getter, std::function<void(float)> setter, float punch, float duration,
            int vibrato = 10, float elasticity = 1, bool snapping = false);

namespace detail {

// The path of a shake or punch: offsets from the start value where each jump ends (the last
// one zero) and the time each jump ends, over one loop.
template <typename T>
struct OffsetPath {
    std::vector<T> offsets;
    std::vector<float> ends;
};
OffsetPath<Vector3> ShakePath(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut);
OffsetPath<float> ShakePath(float duration, float strength, int vibrato, float randomness, bool fadeOut);
OffsetPath<Vector3> PunchPath(float duration, Vector3 punch, int vibrato, float elasticity);
OffsetPath<float> PunchPath(float duration, float punch, int vibrato, float elasticity);

}  // namespace detail
}  // namespace engine::tween
