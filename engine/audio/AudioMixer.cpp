/*
 * Works out group gains when asked instead of updating them each frame. FromJson builds through
 * AddGroup and AddSnapshot, so their duplicate checks cover data files too. EffectiveGain then
 * walks from a group up its parents, adding SnapshotLevel and the exposed parameter at each step.
 * Results are stored against version_, so code that changes anything a gain depends on must raise
 * it, or groups go on returning the old value.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {

// The stored gain is used only outside a blend, because during one the answer changes with the
// clock while version_ stands still. keptAt_ starts at 0 and version_ at 1, so the first call
// always computes.
float AudioMixerGroup::EffectiveGain() const {
    const bool blending = mixer_->IsTransitioning();
    if (!blending && keptAt_ == mixer_->version_) return keptGain_;
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) {
        float db = mixer_->SnapshotLevel(g->name_);
        if (!g->volumeParameter_.empty()) db += mixer_->GetFloat(g->volumeParameter_).value_or(0.0f);
        // Decibels add within one group and linear gains multiply between groups. A group at -6 dB
        // with its parameter at -6 dB gives about 0.25; under a parent at -20 dB (0.1) the result
        // is about 0.025. The -80 dB cut-off applies to each group's own sum, not to the whole
        // path.
        gain *= AudioMixer::DecibelsToLinear(db);
    }
    if (!blending) {
        keptGain_ = gain;
        keptAt_ = mixer_->version_;
    }
    return gain;
}

std::vector<std::string> AudioMixerGroup::Path() const {
    std::vector<std::string> path;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) path.push_back(g->name_);
    return path;
}

std::unique_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& j) {
    auto mixer = std::make_unique<AudioMixer>();
    mixer->name_ = j.value("Name", std::string("Mixer"));
    for (const auto& g : j.at("Groups")) {
        std::string name = g.at("Name").get<std::string>();
        std::string parentName = g.value("Parent", std::string());
        AudioMixerGroup* parent = nullptr;
        if (!parentName.empty()) {
            // The lookup sees just the groups added so far, which is why a parent has to be listed
            // before its children.
            parent = mixer->FindGroup(parentName);
            if (!parent)
                throw std::invalid_argument("mixer group '" + name + "' names an unknown parent '" +
                                            parentName + "'");
        }
        mixer->AddGroup(name, parent, g.value("VolumeParameter", std::string()));
    }
    for (const auto& s : j.at("Snapshots")) {
        AudioMixerSnapshot snapshot;
        snapshot.name = s.at("Name").get<std::string>();
        if (s.contains("Levels")) {
            for (const auto& [group, level] : s.at("Levels").items()) {
                if (!mixer->FindGroup(group)) {
                    throw std::invalid_argument("snapshot '" + snapshot.name + "' names an unknown group '" +
                                                group + "'");
                }
                snapshot.levels[group] = level.get<float>();
            }
        }
        mixer->AddSnapshot(std::move(snapshot));
    }
    if (mixer->snapshots_.empty()) throw std::invalid_argument("a mixer needs at least one snapshot");
    return mixer;
}

AudioMixerGroup& AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent,
                                      const std::string& volumeParameter) {
    if (FindGroup(name)) throw std::invalid_argument("mixer group '" + name + "' exists already");
    auto group = std::make_unique<AudioMixerGroup>();
    group->name_ = name;
    group->parent_ = parent;
    group->volumeParameter_ = volumeParameter;
    group->mixer_ = this;
    // emplace leaves an existing value alone, so groups may share one parameter, and adding
    // another does not reset it to 0 dB.
    if (!volumeParameter.empty()) parameters_.emplace(volumeParameter, 0.0f);
    ++version_;
    // Groups are held by pointer, so the parent links and the references given out stay valid when
    // the vector grows.
    groups_.push_back(std::move(group));
    return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (auto& g : groups_) {
        if (g->name_ == name) return g.get();
    }
    return nullptr;
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(AudioMixerSnapshot snapshot) {
    if (FindSnapshot(snapshot.name))
        throw std::invalid_argument("snapshot '" + snapshot.name + "' exists already");
    snapshots_.push_back(std::move(snapshot));
    ++version_;
    // The first snapshot takes effect at once: both ends of the blend are set to its levels, and
    // no transition time is running. Later ones wait for TransitionTo. The returned reference
    // points into a vector and may not survive another AddSnapshot.
    if (snapshots_.size() == 1) {
        target_ = snapshots_.front().name;
        to_ = snapshots_.front().levels;
        from_ = to_;
    }
    return snapshots_.back();
}

const AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) const {
    for (auto& s : snapshots_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second = decibels;
    ++version_;
    return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& parameter) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return std::nullopt;
    return it->second;
}

void AudioMixer::TransitionTo(const std::string& snapshot, float seconds) {
    const AudioMixerSnapshot* s = FindSnapshot(snapshot);
    if (!s) throw std::invalid_argument("the mixer '" + name_ + "' has no snapshot '" + snapshot + "'");
    // Start from where the blend is now, so a transition cut short by another stays smooth.
    std::map<std::string, float> now;
    // The current levels must be read before any blend field is overwritten, as SnapshotLevel
    // depends on all of them. If a blend from 0 to -20 dB over 2 s is cut short after 1 s, the new
    // one starts at -10 dB.
    for (auto& g : groups_) now[g->name_] = SnapshotLevel(g->name_);
    from_ = std::move(now);
    to_ = s->levels;
    transitionStart_ = Now();
    transitionSeconds_ = std::max(0.0f, seconds);
    target_ = s->name;
    ++version_;
}

bool AudioMixer::IsTransitioning() const {
    return transitionSeconds_ > 0 && Now() < transitionStart_ + transitionSeconds_;
}

// Interpolates in decibels, not in linear gain. The early return for a zero duration also avoids
// dividing by it, and after the end the exact target is returned without rounding. A group missing
// from a snapshot counts as 0 dB.
float AudioMixer::SnapshotLevel(const std::string& group) const {
    float to = LevelOf(to_, group);
    if (transitionSeconds_ <= 0) return to;
    double t = (Now() - transitionStart_) / transitionSeconds_;
    if (t >= 1.0) return to;
    float from = LevelOf(from_, group);
    return from + (to - from) * static_cast<float>(std::max(0.0, t));
}

float AudioMixer::LevelOf(const std::map<std::string, float>& levels, const std::string& group) const {
    auto it = levels.find(group);
    return it == levels.end() ? 0.0f : it->second;
}

double AudioMixer::Now() const {
    return Time::RealtimeSinceStartup();
}

// 0 dB gives 1, -20 dB gives 0.1, and -80 dB or less gives exactly 0 instead of a tiny remainder.
float AudioMixer::DecibelsToLinear(float decibels) {
    if (decibels <= -80.0f) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
