#pragma once
// The audio service's companion: reads and writes the sound groups' settings rows and loads
// and releases clips through the sound library.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/TaskFwd.h"
#include "ui/framework/audio/IAudioSettingsStore.h"
#include "ui/framework/audio/SoundGroupProperties.h"
#include "ui/framework/audio/SoundLibrary.h"

namespace ZizivodiVuruv::Persistence {

class AudioServicePersistenceManager {
public:
    static constexpr const char* TableName = "AudioDAO";
    static constexpr const char* SelectQuery = "SELECT * FROM {0} WHERE Id = ?";

    AudioServicePersistenceManager(IAudioSettingsStore& database,
                                   std::shared_ptr<Configs::SoundLibrary> soundLibrary)
        : database_(database), mySoundLibrary_(std::move(soundLibrary)) {}

    static engine::Task<std::unique_ptr<AudioServicePersistenceManager>> Create(
        IAudioSettingsStore& database, std::shared_ptr<Configs::SoundLibrary> soundLibrary);

    engine::Task<std::optional<AudioDAO>> GetAudioDAO(std::string id);
    // Writes the whole row; queued by the store, not awaited.
    void SaveSoundGroupProperties(const SoundGroupProperties& properties);
    // A random variant of the sound; a failure is logged at the exception level and passed on.
    engine::Task<Configs::AudioClipPtr> GetAudioClip(std::string sndName);
    engine::Task<Configs::AudioClipPtr> LoadRandomAudioClipWithName(std::string sndName);
    void ReleaseClipFromMemory(const Configs::AudioClipPtr& audioClip);

private:
    IAudioSettingsStore& database_;
    std::shared_ptr<Configs::SoundLibrary> mySoundLibrary_;
};

}  // namespace ZizivodiVuruv::Persistence
