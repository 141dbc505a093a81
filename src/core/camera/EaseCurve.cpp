/*
 * Evaluates keyed curves by finding the segment around a time and blending its two keys with cubic
 * Hermite weights.
 */
#include "core/camera/EaseCurve.h"

#include <cstddef>

namespace Voredude::Cameras {

EaseCurve EaseCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return EaseCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

float EaseCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks leave a time strictly between the first and last keys, so this scan stops
    // inside the array.
    std::size_t i = 1;
    while (keys_[i].time < time) ++i;
    const Key& a = keys_[i - 1];
    const Key& b = keys_[i];
    // Tangents are slopes per unit of time; span rescales them to s, which runs from 0 to 1.
    float span = b.time - a.time;
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace Voredude::Cameras
