#pragma once
// The sound library: every sound the game can play by name, the sound groups to create and the
// mixer whose snapshots the service switches. The game loads one, at the address
// "sounds/library/SoundLibrary" (the file data/sounds/library/SoundLibrary.json).
//
// File form: {"SoundCatalog": [{"Name", "SoundClipsNames": [...], "BundleName"}],
//             "SoundGroupInfos": [{"soundGroupID", "childGroupIds", "enabled", "mixerGroup",
//                                  "volumeKey", "defaultVolume", "minDB", "maxDB"}],
//             "AudioMixer": {engine mixer}, "Clips": {"<address>": {synthesis recipe}}}
// A variant's address is BundleName + "/" + clip name; "Clips" gives the placeholder sound of
// an address (scripts/make-sounds.py writes the file).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClipStore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/TaskFwd.h"

namespace ZizivodiVuruv::Configs {

using AudioClipPtr = std::shared_ptr<const engine::AudioClip>;

struct SoundEntry {
    std::string Name;
    std::vector<std::string> SoundClipsNames;
    std::string BundleName;
};

class SoundGroupInfo {
public:
    std::string soundGroupID;
    std::vector<std::string> childGroupIds;
    bool enabled = true;
    engine::AudioMixerGroup* mixerGroup = nullptr;
    std::string volumeKey;
    float defaultVolume = 1.0f;  // 0 to 1
    int minDB = 0;               // -80 to 30
    int maxDB = 0;               // -80 to 30

    const std::string& SoundGroupID() const { return soundGroupID; }
    const std::vector<std::string>& ChildGroupIds() const { return childGroupIds; }
    bool Enabled() const { return enabled; }
    engine::AudioMixerGroup* MixerGroup() const { return mixerGroup; }
    const std::string& VolumeKey() const { return volumeKey; }
    float DefaultVolume() const { return defaultVolume; }
    int MinVolume() const { return minDB; }
    int MaxVolume() const { return maxDB; }
};

class SoundLibrary {
public:
    static constexpr const char* Address = "sounds/library/SoundLibrary";

    std::vector<SoundEntry> SoundCatalog;
    std::vector<SoundGroupInfo> SoundGroupInfos;
    std::shared_ptr<engine::AudioMixer> AudioMixer;
    bool hasBeenInitialised = false;

    // Builds a library; its clip recipes are registered with the store, which then serves
    // the clips. Throws std::invalid_argument (or a JSON error) on bad data.
    static std::shared_ptr<SoundLibrary> FromJson(
        const nlohmann::json& j, engine::AudioClipStore& store = engine::AudioClipStore::Default());
    // Loads the library at an address below the data folder ("<address>.json").
    static engine::Task<std::shared_ptr<SoundLibrary>> LoadAsync(
        std::string address = Address, engine::AudioClipStore* store = &engine::AudioClipStore::Default());

    const SoundEntry* FindEntry(const std::string& name) const;
    // A uniformly chosen variant of the first entry of that name; one store reference per load.
    // Throws engine::AudioClipLoadError when there is no such entry, it has no variants, or the
    // address cannot be loaded.
    engine::Task<AudioClipPtr> LoadRandomAudioClipWithName(std::string desiredSound);
    // Gives one reference back to the store.
    void ReleaseClip(const AudioClipPtr& clip);
    engine::AudioClipStore& Store() const { return *store_; }

private:
    engine::AudioClipStore* store_ = &engine::AudioClipStore::Default();
};

}  // namespace ZizivodiVuruv::Configs
