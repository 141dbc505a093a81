#include "engine/core/Random.h"

namespace engine {

Random::Random(uint64_t seed) : engine_(seed) {}

Random::Random() {
    std::random_device device;
    Seed((uint64_t{device()} << 32) ^ device());
}

Random& Random::Default() {
    static Random instance;
    return instance;
}

void Random::Seed(uint64_t seed) {
    engine_.seed(seed);
}

float Random::Value() {
    // 24 random bits spread over [0, 1] so that both ends can come up.
    constexpr uint32_t kMax = (1u << 24) - 1;
    auto bits = static_cast<uint32_t>(engine_() >> 40);
    return static_cast<float>(bits) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) {
    float t = Value();
    float r = min + (max - min) * t;
    // Rounding in the line above must not step outside the requested interval.
    float lo = min < max ? min : max;
    float hi = min < max ? max : min;
    if (r < lo) r = lo;
    if (r > hi) r = hi;
    return r;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        auto span = static_cast<uint64_t>(int64_t{max} - int64_t{min});
        return static_cast<int>(int64_t{min} + static_cast<int64_t>(Below(span)));
    }
    auto span = static_cast<uint64_t>(int64_t{min} - int64_t{max});
    return static_cast<int>(int64_t{min} - static_cast<int64_t>(Below(span)));
}

uint64_t Random::Below(uint64_t bound) {
    // Rejection sampling: discard the top values that would make some results more likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do {
        x = engine_();
    } while (x >= limit);
    return x % bound;
}

}  // namespace engine
