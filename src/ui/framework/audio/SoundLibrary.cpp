/*
 * Turns the library's JSON into the catalog, group settings and mixer, then serves clips by sound
 * name. LoadAsync reads the file and hands the parsed text to FromJson, which also registers clip
 * recipes with the store. Later requests go from a sound name to its entry, to one randomly picked
 * clip name, to an address the same store loads, and ReleaseClip returns the clip there.
 */
#include "ui/framework/audio/SoundLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "core/utilities/CollectionExtensions.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"

namespace ZizivodiVuruv::Configs {

std::shared_ptr<SoundLibrary> SoundLibrary::FromJson(const nlohmann::json& j, engine::AudioClipStore& store) {
    auto library = std::make_shared<SoundLibrary>();
    library->store_ = &store;
    // Must come before the groups, which look up their mixer groups in it.
    library->AudioMixer = engine::AudioMixer::FromJson(j.at("AudioMixer"));
    for (const auto& e : j.at("SoundCatalog")) {
        SoundEntry entry;
        entry.Name = e.at("Name").get<std::string>();
        entry.SoundClipsNames = e.value("SoundClipsNames", std::vector<std::string>{});
        entry.BundleName = e.value("BundleName", std::string());
        library->SoundCatalog.push_back(std::move(entry));
    }
    for (const auto& g : j.at("SoundGroupInfos")) {
        SoundGroupInfo info;
        info.soundGroupID = g.at("soundGroupID").get<std::string>();
        info.childGroupIds = g.value("childGroupIds", std::vector<std::string>{});
        info.enabled = g.value("enabled", true);
        std::string mixerGroup = g.value("mixerGroup", std::string());
        info.mixerGroup = library->AudioMixer->FindGroup(mixerGroup);
        if (!info.mixerGroup) {
            throw std::invalid_argument("sound group '" + info.soundGroupID +
                                        "' names an unknown mixer group '" + mixerGroup + "'");
        }
        info.volumeKey = g.value("volumeKey", std::string());
        info.defaultVolume = g.value("defaultVolume", 1.0f);
        info.minDB = g.value("minDB", 0);
        info.maxDB = g.value("maxDB", 0);
        // Both ends are allowed: -80 and 30 pass, 31 throws. The order of minDB and maxDB is not
        // checked.
        if (info.minDB < -80 || info.minDB > 30 || info.maxDB < -80 || info.maxDB > 30) {
            throw std::invalid_argument("sound group '" + info.soundGroupID +
                                        "' has decibels outside -80..30");
        }
        library->SoundGroupInfos.push_back(std::move(info));
    }
    // Registered after the groups are validated, so a bad group throws before the store is
    // changed.
    if (j.contains("Clips")) {
        for (const auto& [address, recipe] : j.at("Clips").items()) {
            store.RegisterRecipe(address, engine::SynthRecipe::FromJson(recipe));
        }
    }
    library->hasBeenInitialised = j.value("hasBeenInitialised", false);
    return library;
}

engine::Task<std::shared_ptr<SoundLibrary>> SoundLibrary::LoadAsync(std::string address,
                                                                    engine::AudioClipStore* store) {
    // The join yields nothing for an address it rejects, which is reported separately from a file
    // that cannot be opened.
    auto path = engine::SafeJoin(engine::Folders::StreamingAssetsPath(), address + ".json");
    if (!path) throw std::invalid_argument("invalid sound library address '" + address + "'");
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        throw std::runtime_error("the sound library '" + address + "' cannot be read at " + path->string());
    std::ostringstream text;
    text << in.rdbuf();
    co_return FromJson(nlohmann::json::parse(text.str()), *store);
}

// A linear, case-sensitive search. The pointer refers into SoundCatalog, so adding entries to that
// vector can invalidate it.
const SoundEntry* SoundLibrary::FindEntry(const std::string& name) const {
    for (auto& e : SoundCatalog) {
        if (e.Name == name) return &e;
    }
    return nullptr;
}

engine::Task<AudioClipPtr> SoundLibrary::LoadRandomAudioClipWithName(std::string desiredSound) {
    const SoundEntry* entry = FindEntry(desiredSound);
    if (!entry)
        throw engine::AudioClipLoadError("the sound library has no sound named '" + desiredSound + "'");
    // Checked first so that the random pick has at least one element to choose from.
    if (entry->SoundClipsNames.empty()) {
        throw engine::AudioClipLoadError("the sound '" + desiredSound + "' has no clips");
    }
    const std::string clip = Voredude::Utilities::CollectionExtensions::GetRandom(entry->SoundClipsNames);
    // With BundleName "pets" and clip "bark_1" the address is "pets/bark_1".
    co_return store_->Load(entry->BundleName + "/" + clip);
}

void SoundLibrary::ReleaseClip(const AudioClipPtr& clip) {
    store_->Release(clip);
}

}  // namespace ZizivodiVuruv::Configs
