#pragma once
// Sounds: clips are made by the clip store, either from a WAV file or synthesised from a recipe
// (the game ships no recorded sounds).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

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

// A decoded sound: 16-bit mono samples at a sample rate. A synthesised clip knows its length
// at once but makes its samples only when they are first asked for (a headless run, whose
// backend mixes nothing, never makes them). Main thread only.
class AudioClip {
public:
    std::string name;
    int sampleRate = 22050;

    AudioClip() = default;
    AudioClip(std::string clipName, int rate, std::vector<int16_t> samples);
    // A clip whose samples `recipe` makes on first use.
    static AudioClip Deferred(std::string clipName, SynthRecipe recipe);

    const std::vector<int16_t>& Samples() const;
    // Known without making the samples.
    size_t SampleCount() const { return count_; }
    bool SamplesMade() const { return !pending_; }

    // Seconds at pitch 1.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(count_) / static_cast<float>(sampleRate) : 0.0f;
    }

private:
    mutable std::vector<int16_t> samples_;
    mutable std::unique_ptr<SynthRecipe> pending_;
    size_t count_ = 0;
};

// The number of samples `recipe` makes.
size_t SynthesisedSampleCount(const SynthRecipe& recipe);

// Deterministic: the same recipe always gives the same samples (noise uses a fixed seed
// derived from the name).
AudioClip Synthesize(const std::string& name, const SynthRecipe& recipe);

}  // namespace engine
