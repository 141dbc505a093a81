#pragma once
// A decoded sound: 16-bit mono samples at a sample rate. Clips are made by the clip store,
// either from a WAV file or synthesised from a recipe (the game ships no recorded sounds).
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;

    // Seconds at pitch 1.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

// How to synthesise a placeholder clip: a wave swept from `frequency` to `endFrequency`, or a
// sequence of notes sharing the duration, shaped by a short attack and release.
struct SynthRecipe {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // 0: no sweep
    std::vector<float> notes;   // when given, played one after another instead of the sweep
    float duration = 0.2f;      // seconds in total
    float volume = 0.5f;        // 0..1 peak
    float attack = 0.005f;      // seconds of fade-in of each note
    float release = 0.03f;      // seconds of fade-out of each note
    int sampleRate = 22050;

    // Reads {"Wave":"Square","Frequency":880,"EndFrequency":440,"Notes":[...],"Duration":0.1,
    // "Volume":0.5,"Attack":0.005,"Release":0.03}; missing members keep their defaults.
    static SynthRecipe FromJson(const nlohmann::json& j);
};

// Deterministic: the same recipe always gives the same samples (noise uses a fixed seed
// derived from the name).
AudioClip Synthesize(const std::string& name, const SynthRecipe& recipe);

}  // namespace engine
