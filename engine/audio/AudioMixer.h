#pragma once
// The audio mixer: a tree of groups, exposed float parameters in decibels that scripts set by
// name, and named snapshots that blend every group's level over a time.
//
// A group's gain is the product, along its path to the root, of each group's
// dB-to-linear(exposed volume parameter + snapshot level). A parameter at or below -80 dB is
// silence. Snapshot blends are evaluated from the engine's unscaled time, so they need no
// tick and run while the game's time scale is 0.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& Name() const { return name_; }
    AudioMixerGroup* Parent() const { return parent_; }
    // The exposed parameter that carries this group's attenuation ("" when none).
    const std::string& VolumeParameter() const { return volumeParameter_; }
    AudioMixer& Mixer() const { return *mixer_; }
    // Linear gain of this group including every ancestor and the running snapshot blend.
    float EffectiveGain() const;
    // Names of this group and its ancestors, root last ("Music", "MusicMaster", "Master").
    std::vector<std::string> Path() const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixerGroup* parent_ = nullptr;
    std::string volumeParameter_;
    AudioMixer* mixer_ = nullptr;
    // The gain worked out at the mixer's `version_` while no snapshot blend ran (every playing
    // source asks each frame; the answer changes only with a parameter or a transition).
    mutable float keptGain_ = 1.0f;
    mutable uint64_t keptAt_ = 0;
};

struct AudioMixerSnapshot {
    std::string name;
    std::map<std::string, float> levels;  // group name -> level in dB; absent groups are at 0 dB
};

class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // {"Name": "...", "Groups": [{"Name", "Parent", "VolumeParameter"}],
    //  "Snapshots": [{"Name", "Levels": {"Effects": -12}}]}. A parent must come before its
    // children. The first snapshot is the one the mixer starts in. Throws on bad data.
    static std::unique_ptr<AudioMixer> FromJson(const nlohmann::json& j);

    const std::string& Name() const { return name_; }
    AudioMixerGroup& AddGroup(const std::string& name, AudioMixerGroup* parent,
                              const std::string& volumeParameter);
    AudioMixerGroup* FindGroup(const std::string& name) const;
    AudioMixerSnapshot& AddSnapshot(AudioMixerSnapshot snapshot);
    const AudioMixerSnapshot* FindSnapshot(const std::string& name) const;

    // Exposed parameters, in dB. SetFloat on an unknown name returns false (as the original).
    bool SetFloat(const std::string& parameter, float decibels);
    std::optional<float> GetFloat(const std::string& parameter) const;

    // Blends every group level from where it is now to the snapshot's over `seconds` of real
    // time (0 or less: at once). Throws std::invalid_argument for an unknown snapshot.
    void TransitionTo(const std::string& snapshot, float seconds);
    // The snapshot of the latest transition (the first snapshot before any).
    const std::string& TargetSnapshot() const { return target_; }
    bool IsTransitioning() const;
    // The current level of a group, in dB, from the snapshot blend alone.
    float SnapshotLevel(const std::string& group) const;

    static float DecibelsToLinear(float decibels);

private:
    friend class AudioMixerGroup;
    double Now() const;
    float LevelOf(const std::map<std::string, float>& levels, const std::string& group) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<AudioMixerSnapshot> snapshots_;
    std::map<std::string, float> parameters_;
    std::map<std::string, float> from_, to_;
    double transitionStart_ = 0;
    double transitionSeconds_ = 0;
    std::string target_;
    // Moves on with every change a group's gain may follow (a parameter, a transition, a group).
    uint64_t version_ = 1;
};

}  // namespace engine
