/*
 * Lets a test play sounds without hardware and count afterwards what was played. The constructor
 * installs the silent backend, turns the caller's names into a library description, then runs the
 * engine until the audio service exists and puts it in the service locator. Code under test finds
 * it there, while Live and Played count voices from the backend's records by clip name. The
 * destructor undoes these steps in reverse, so the object has to outlive whatever plays through
 * it.
 */
#pragma once
// The game audio service over the silent, recording device, with a small library of the
// sounds the level views play, registered for the views to find.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/GameServices.h"
#include "engine/audio/AudioClipStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "ui/framework/audio/PetShopAudioService.h"
#include "ui/framework/audio/SoundLibrary.h"

namespace viewtest {

// The audio device and the service locator are shared by the whole process, so two of these must
// not overlap: destroying one would deregister and close what the other still uses.
class ViewAudio {
public:
    // Every name becomes a sound of one clip "t/<name>" (1 s long), playable on "Effects" and "UI".
    ViewAudio(engine::Engine& engine, const std::vector<std::string>& names) {
        engine::AudioDevice::Install(std::make_unique<engine::NullAudioBackend>());
        auto json = nlohmann::json::parse(R"({
          "SoundCatalog": [],
          "SoundGroupInfos": [
            {"soundGroupID": "MusicMaster", "childGroupIds": ["Music"], "mixerGroup": "MusicMaster",
             "volumeKey": "MusicMasterVolume", "minDB": -80, "maxDB": 0},
            {"soundGroupID": "Music", "mixerGroup": "Music", "volumeKey": "MusicVolume", "minDB": -80, "maxDB": 0},
            {"soundGroupID": "EffectsMaster", "childGroupIds": ["Effects"], "mixerGroup": "EffectsMaster",
             "volumeKey": "EffectsMasterVolume", "minDB": -80, "maxDB": 0},
            {"soundGroupID": "Effects", "mixerGroup": "Effects", "volumeKey": "EffectsVolume", "minDB": -80, "maxDB": 0},
            {"soundGroupID": "UI", "mixerGroup": "UI", "volumeKey": "UIVolume", "minDB": -80, "maxDB": 0}
          ],
          "AudioMixer": {"Name": "TestMixer",
            "Groups": [{"Name": "Master"},
                       {"Name": "MusicMaster", "Parent": "Master", "VolumeParameter": "MusicMasterVolume"},
                       {"Name": "Music", "Parent": "MusicMaster", "VolumeParameter": "MusicVolume"},
                       {"Name": "EffectsMaster", "Parent": "Master", "VolumeParameter": "EffectsMasterVolume"},
                       {"Name": "Effects", "Parent": "EffectsMaster", "VolumeParameter": "EffectsVolume"},
                       {"Name": "UI", "Parent": "EffectsMaster", "VolumeParameter": "UIVolume"}],
            "Snapshots": [{"Name": "Default"}]},
          "Clips": {}
        })");
        for (const auto& name : names) {
            json["SoundCatalog"].push_back(
                {{"Name", name}, {"SoundClipsNames", {name}}, {"BundleName", "t"}});
            // The key joins the bundle name and the clip name, so its prefix has to agree with
            // "BundleName" above: "task_lost" is described under "t/task_lost".
            json["Clips"]["t/" + name] = {{"Duration", 1.0}, {"SampleRate", 8000}};
        }
        library = ZizivodiVuruv::Configs::SoundLibrary::FromJson(json, store);
        auto task = Voredude::Audio::PetShopAudioService::Create(settings, 8, 10, library);
        // Creation is a task that completes while the engine runs, so frames are stepped here
        // before the result is taken out.
        EXPECT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }, 100));
        service = std::move(task.Result());
        ServiceLocator::GameServices::RegisterService<Voredude::Audio::IPetShopAudioService>(service.get());
    }
    // The locator was given a raw pointer, so its entry goes before the service is destroyed, and
    // the device closes last.
    ~ViewAudio() {
        ServiceLocator::GameServices::DeregisterService<Voredude::Audio::IPetShopAudioService>();
        service.reset();
        engine::AudioDevice::Close();
    }

    engine::NullAudioBackend& Device() { return *engine::AudioDevice::Null(); }
    // Voices of that sound still playing.
    size_t Live(const std::string& name) {
        // The name may match anywhere in the clip name, so asking for "task" would count
        // "task_lost" too; paused voices are left out.
        size_t n = 0;
        for (auto& r : Device().Active())
            if (r.clip.find(name) != std::string::npos && !r.paused) ++n;
        return n;
    }
    // Voices of that sound ever started.
    size_t Played(const std::string& name) {
        size_t n = 0;
        for (auto& r : Device().Played())
            if (r.clip.find(name) != std::string::npos) ++n;
        return n;
    }

    engine::AudioClipStore store;
    std::shared_ptr<ZizivodiVuruv::Configs::SoundLibrary> library;
    ZizivodiVuruv::Persistence::InMemoryAudioSettingsStore settings;
    std::unique_ptr<Voredude::Audio::PetShopAudioService> service;
};

}  // namespace viewtest
