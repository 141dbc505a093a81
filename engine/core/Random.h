#pragma once
// The one source of random numbers. A 64-bit Mersenne Twister with our own mapping to ranges
// (the standard distributions differ between library vendors), so a seed gives the same
// sequence on every platform. Not thread-safe: use it from the main loop.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed);
    // Seeded from the operating system's entropy source.
    Random();

    // The process-wide generator; `--seed N` reseeds it.
    static Random& Default();

    void Seed(uint64_t seed);

    // A float in [0, 1], both ends included.
    float Value();
    // A float in [min, max], both ends included (the arguments may come in either order).
    float Range(float min, float max);
    // An int in [min, max): max is excluded. Range(n, n) gives n; with min > max the result
    // lies in (max, min].
    int Range(int min, int max);
    // The next raw 64 bits.
    uint64_t NextUInt64() { return engine_(); }

private:
    // Uniform in [0, bound) without modulo bias.
    uint64_t Below(uint64_t bound);

    std::mt19937_64 engine_;
};

}  // namespace engine
