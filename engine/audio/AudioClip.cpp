/*
 * Generates 16-bit mono sound from small recipes read from JSON. FromJson checks the duration and
 * sample rate, Synthesize renders the samples, and Deferred postpones that work until Samples is
 * first called. SynthesisedSampleCount serves both paths, so the length a deferred clip reports
 * matches what is rendered later.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

SynthRecipe::Wave ParseWave(const std::string& text) {
    if (text == "Sine") return SynthRecipe::Wave::Sine;
    if (text == "Square") return SynthRecipe::Wave::Square;
    if (text == "Triangle") return SynthRecipe::Wave::Triangle;
    if (text == "Saw") return SynthRecipe::Wave::Saw;
    if (text == "Noise") return SynthRecipe::Wave::Noise;
    throw std::invalid_argument("unknown wave '" + text + "'");
}

// Phase counts in cycles and only its fraction matters. Noise ignores it and steps noiseState
// instead, so its result depends on the number of calls.
float WaveAt(SynthRecipe::Wave wave, double phase, uint32_t& noiseState) {
    double frac = phase - std::floor(phase);
    switch (wave) {
        case SynthRecipe::Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * frac));
        case SynthRecipe::Wave::Square:
            return frac < 0.5 ? 0.6f : -0.6f;  // squares sound louder; keep them level with sines
        case SynthRecipe::Wave::Triangle:
            // Rises from -1 at 0 to 1 at one half, then falls back, crossing zero at 0.25 and
            // 0.75.
            return static_cast<float>(frac < 0.5 ? 4.0 * frac - 1.0 : 3.0 - 4.0 * frac);
        case SynthRecipe::Wave::Saw:
            return static_cast<float>(2.0 * frac - 1.0) * 0.7f;
        case SynthRecipe::Wave::Noise:
            noiseState = noiseState * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly, and map to -1 up to just below 1.
            return static_cast<float>(noiseState >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }
    return 0.0f;
}

}  // namespace

SynthRecipe SynthRecipe::FromJson(const nlohmann::json& j) {
    SynthRecipe r;
    if (j.contains("Wave")) r.wave = ParseWave(j.at("Wave").get<std::string>());
    r.frequency = j.value("Frequency", r.frequency);
    r.endFrequency = j.value("EndFrequency", r.endFrequency);
    if (j.contains("Notes")) r.notes = j.at("Notes").get<std::vector<float>>();
    r.duration = j.value("Duration", r.duration);
    r.volume = j.value("Volume", r.volume);
    r.attack = j.value("Attack", r.attack);
    r.release = j.value("Release", r.release);
    r.sampleRate = j.value("SampleRate", r.sampleRate);
    if (r.duration <= 0 || r.duration > 60)
        throw std::invalid_argument("clip duration must lie in (0, 60] seconds");
    if (r.sampleRate < 8000 || r.sampleRate > 96000) throw std::invalid_argument("sample rate out of range");
    return r;
}

// count_ can read samples_ after the move because it is declared later in the class and so
// initialised later.
AudioClip::AudioClip(std::string clipName, int rate, std::vector<int16_t> samples)
    : name(std::move(clipName)), sampleRate(rate), samples_(std::move(samples)), count_(samples_.size()) {}

AudioClip AudioClip::Deferred(std::string clipName, SynthRecipe recipe) {
    AudioClip clip;
    clip.name = std::move(clipName);
    clip.sampleRate = recipe.sampleRate;
    // The rate and count must be read before the recipe is moved away.
    clip.count_ = SynthesisedSampleCount(recipe);
    clip.pending_ = std::make_unique<SynthRecipe>(std::move(recipe));
    return clip;
}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (pending_) {
        // The clip's name seeds the noise, so renaming a clip before this first call changes a
        // noise sound.
        samples_ = Synthesize(name, *pending_).samples_;
        pending_.reset();
    }
    return samples_;
}

size_t SynthesisedSampleCount(const SynthRecipe& recipe) {
    return static_cast<size_t>(
        std::max(1.0, std::round(static_cast<double>(recipe.duration) * recipe.sampleRate)));
}

AudioClip Synthesize(const std::string& name, const SynthRecipe& recipe) {
    const size_t total = SynthesisedSampleCount(recipe);
    std::vector<int16_t> samples(total);

    const size_t noteCount = recipe.notes.empty() ? 1 : recipe.notes.size();
    const size_t perNote = std::max<size_t>(1, total / noteCount);
    uint32_t noiseState = static_cast<uint32_t>(std::hash<std::string>{}(name));
    const double rate = recipe.sampleRate;
    const float volume = std::clamp(recipe.volume, 0.0f, 1.0f);
    double phase = 0.0;

    for (size_t i = 0; i < total; ++i) {
        size_t note = std::min(noteCount - 1, i / perNote);
        size_t inNote = i - note * perNote;
        // The last note takes the remainder: 10 samples over 3 notes are split 3, 3 and 4.
        size_t noteLength = note == noteCount - 1 ? total - note * perNote : perNote;
        double t = static_cast<double>(inNote) / static_cast<double>(noteLength);
        // Notes override the sweep. Without them, 880 to 440 passes 660 halfway through, and an
        // end frequency of 0 or less holds the start pitch.
        double freq =
            recipe.notes.empty()
                ? (recipe.endFrequency > 0 ? recipe.frequency + (recipe.endFrequency - recipe.frequency) * t
                                           : recipe.frequency)
                : recipe.notes[note];
        // Adding up the phase, rather than multiplying frequency by time, keeps the wave
        // continuous when the pitch changes.
        phase += freq / rate;
        // Envelope: linear attack and release per note, so notes do not click.
        double secondsIn = inNote / rate;
        double secondsLeft = (noteLength - inNote) / rate;
        double env = 1.0;
        // The smaller ramp wins, so a note shorter than attack plus release never reaches full
        // level. With an attack of 0.005, the level 0.0025 seconds in is at most 0.5. The checks
        // also avoid dividing by zero.
        if (recipe.attack > 0) env = std::min(env, secondsIn / recipe.attack);
        if (recipe.release > 0) env = std::min(env, secondsLeft / recipe.release);
        float value = WaveAt(recipe.wave, phase, noiseState) * static_cast<float>(env) * volume;
        // Clamping first keeps the scaled value within the 16-bit range.
        samples[i] = static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    }
    return AudioClip(name, recipe.sampleRate, std::move(samples));
}

}  // namespace engine
