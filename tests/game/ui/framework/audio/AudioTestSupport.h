/*
 * Sets up a complete audio environment without sound hardware. The fixture installs a null device,
 * parses the JSON library against a clip store, and offers helpers that create a service or play a
 * sound by running engine frames until the task is done. Services made within one test share the
 * fixture's library, clip store and settings, so a later one sees what an earlier one saved. The
 * device is installed before each test and closed after it, while the fixture's members still
 * exist.
 */
#pragma once
// A small sound library and a headless engine with a silent, recording audio device.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Task.h"
#include "ui/framework/audio/AudioService.h"
#include "ui/framework/audio/PetShopAudioService.h"

namespace audiotest {

// Tests depend on the details here. A clip key is the bundle name, a slash and the clip name, so
// bundle t with beep_1 is found as t/beep_1. Tests reach group entries by position (0 is
// MusicMaster, 3 is Effects), and their frame counts follow from the durations, so reordering
// groups or changing lengths breaks them. The broken and silent sounds are meant to fail.
inline nlohmann::json LibraryJson() {
    return nlohmann::json::parse(R"({
      "SoundCatalog": [
        {"Name": "beep", "SoundClipsNames": ["beep_1"], "BundleName": "t"},
        {"Name": "boop", "SoundClipsNames": ["boop_1"], "BundleName": "t"},
        {"Name": "song", "SoundClipsNames": ["song_1"], "BundleName": "t"},
        {"Name": "tune", "SoundClipsNames": ["tune_1"], "BundleName": "t"},
        {"Name": "grunt", "SoundClipsNames": ["grunt_1", "grunt_2", "grunt_3"], "BundleName": "t"},
        {"Name": "broken", "SoundClipsNames": ["missing"], "BundleName": "t"},
        {"Name": "silent", "SoundClipsNames": [], "BundleName": "t"}
      ],
      "SoundGroupInfos": [
        {"soundGroupID": "MusicMaster", "childGroupIds": ["Music"], "mixerGroup": "MusicMaster",
         "volumeKey": "MusicMasterVolume", "defaultVolume": 1, "minDB": -80, "maxDB": 0},
        {"soundGroupID": "EffectsMaster", "childGroupIds": ["Effects", "UI", "Gameplay", "Ambiance"],
         "mixerGroup": "EffectsMaster", "volumeKey": "EffectsMasterVolume", "minDB": -80, "maxDB": 0},
        {"soundGroupID": "Music", "mixerGroup": "Music", "volumeKey": "MusicVolume", "minDB": -80, "maxDB": 0},
        {"soundGroupID": "Effects", "mixerGroup": "Effects", "volumeKey": "EffectsVolume", "defaultVolume": 0.6,
         "minDB": -80, "maxDB": 0},
        {"soundGroupID": "UI", "mixerGroup": "UI", "volumeKey": "UIVolume", "minDB": -80, "maxDB": 0},
        {"soundGroupID": "Gameplay", "mixerGroup": "Gameplay", "volumeKey": "GameplayVolume", "minDB": -80, "maxDB": 0},
        {"soundGroupID": "Ambiance", "mixerGroup": "Ambiance", "volumeKey": "AmbianceVolume", "minDB": -80, "maxDB": 0}
      ],
      "AudioMixer": {
        "Name": "TestMixer",
        "Groups": [
          {"Name": "Master"},
          {"Name": "MusicMaster", "Parent": "Master", "VolumeParameter": "MusicMasterVolume"},
          {"Name": "Music", "Parent": "MusicMaster", "VolumeParameter": "MusicVolume"},
          {"Name": "EffectsMaster", "Parent": "Master", "VolumeParameter": "EffectsMasterVolume"},
          {"Name": "Effects", "Parent": "EffectsMaster", "VolumeParameter": "EffectsVolume"},
          {"Name": "UI", "Parent": "EffectsMaster", "VolumeParameter": "UIVolume"},
          {"Name": "Gameplay", "Parent": "EffectsMaster", "VolumeParameter": "GameplayVolume"},
          {"Name": "Ambiance", "Parent": "EffectsMaster", "VolumeParameter": "AmbianceVolume"}
        ],
        "Snapshots": [
          {"Name": "Default"}, {"Name": "A", "Levels": {"Effects": -10}}, {"Name": "B", "Levels": {"Effects": -20}},
          {"Name": "C"}, {"Name": "D"}, {"Name": "E"}, {"Name": "F"}, {"Name": "G"}, {"Name": "H"},
          {"Name": "I"}, {"Name": "J"}
        ]
      },
      "Clips": {
        "t/beep_1": {"Duration": 0.25, "SampleRate": 8000},
        "t/boop_1": {"Duration": 0.15, "SampleRate": 8000},
        "t/song_1": {"Duration": 1.0, "SampleRate": 8000},
        "t/tune_1": {"Duration": 1.0, "SampleRate": 8000},
        "t/grunt_1": {"Duration": 0.1, "SampleRate": 8000},
        "t/grunt_2": {"Duration": 0.1, "SampleRate": 8000},
        "t/grunt_3": {"Duration": 0.1, "SampleRate": 8000}
      }
    })");
}

// Runs frames until the task completes (at most maxFrames).
template <typename T>
bool Finish(engine::Engine& engine, const engine::Task<T>& task, int maxFrames = 600) {
    // False means the frame limit ran out; at 0.05 s a frame the default allows 30 s of engine
    // time. A task that failed also counts as completed, so callers check for faults themselves.
    return engine.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The device comes first, so that it is in place before any test creates a service.
        engine::AudioDevice::Install(std::make_unique<engine::NullAudioBackend>());
        library = ZizivodiVuruv::Configs::SoundLibrary::FromJson(LibraryJson(), store);
    }
    // Runs after the test body, when services held in its local variables are already destroyed,
    // and before the fixture's own members are.
    void TearDown() override { engine::AudioDevice::Close(); }

    // Usable between SetUp and TearDown, while the null device is installed.
    engine::NullAudioBackend& Device() { return *engine::AudioDevice::Null(); }

    std::unique_ptr<ZizivodiVuruv::AudioService> MakeLibraryService(int pool = 4, int history = 10,
                                                                    std::string start = "Default") {
        auto task = ZizivodiVuruv::AudioService::Create(settings, library, start, pool, history);
        EXPECT_TRUE(Finish(eng, task));
        // The service is moved out because the task is local. If creation failed, taking the
        // result throws and the test fails here.
        return std::move(task.Result());
    }
    std::unique_ptr<Voredude::Audio::PetShopAudioService> MakeGameService(int pool = 4) {
        // This Create takes the pool and history sizes before the library, unlike the one above.
        auto task = Voredude::Audio::PetShopAudioService::Create(settings, pool, 10, library);
        EXPECT_TRUE(Finish(eng, task));
        return std::move(task.Result());
    }
    // A template, so that both kinds of service can use it. The result may be null, as when the
    // group is disabled, and the player still belongs to the service's pool.
    template <typename S>
    ZizivodiVuruv::SoundPlayer* Play(S& service, const std::string& name, const std::string& group,
                                     ZizivodiVuruv::SoundPlayerProperties props = {}) {
        auto task = service.PlayAudio(name, props, group);
        EXPECT_TRUE(Finish(eng, task));
        return task.Result();
    }

    // Many tests count frames on the basis of this step: a 0.25 s clip lasts five frames. Changing
    // it means working out those counts again.
    engine::Engine eng{engine::EngineConfig{.fixedDeltaTime = 0.05f}};
    engine::AudioClipStore store;
    std::shared_ptr<ZizivodiVuruv::Configs::SoundLibrary> library;
    // GoogleTest builds a new fixture object for each test, so rows last from one service to the
    // next within a test but do not reach other tests.
    ZizivodiVuruv::Persistence::InMemoryAudioSettingsStore settings;
};

}  // namespace audiotest
