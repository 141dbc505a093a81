#pragma once
// An easing curve made of keys (time, value, in and out tangents) joined by cubic Hermite
// segments, like the engine's animation curves; times outside the keys take the end values.
#include <vector>

namespace Voredude::Cameras {

class EaseCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    EaseCurve() = default;
    explicit EaseCurve(std::vector<Key> keys) : keys_(std::move(keys)) {}
    // Flat tangents at both ends: a smooth start and stop.
    static EaseCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace Voredude::Cameras
