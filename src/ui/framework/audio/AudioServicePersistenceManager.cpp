/*
 * Sits between the audio service and two stores: settings rows go to and from the database, clips
 * come from and go back to the sound library. Both are handed in at construction; the database is
 * held by reference and must outlive this object, while the library is shared.
 */
#include "ui/framework/audio/AudioServicePersistenceManager.h"

#include <exception>

#include "engine/core/Task.h"
#include "ui/framework/audio/AudioLog.h"

namespace ZizivodiVuruv::Persistence {

engine::Task<std::unique_ptr<AudioServicePersistenceManager>> AudioServicePersistenceManager::Create(
    IAudioSettingsStore& database, std::shared_ptr<Configs::SoundLibrary> soundLibrary) {
    co_return std::make_unique<AudioServicePersistenceManager>(database, std::move(soundLibrary));
}

engine::Task<std::optional<AudioDAO>> AudioServicePersistenceManager::GetAudioDAO(std::string id) {
    co_return database_.GetAudioDAO(id);
}

// Saves the previous volume beside the current one, so both survive a restart.
void AudioServicePersistenceManager::SaveSoundGroupProperties(const SoundGroupProperties& properties) {
    database_.InsertData(
        AudioDAO{properties.Id(), properties.Enabled(), properties.Volume(), properties.PreviousVolume()});
}

engine::Task<Configs::AudioClipPtr> AudioServicePersistenceManager::GetAudioClip(std::string sndName) {
    Configs::AudioClipPtr clip;
    // The failure is kept here and rethrown after the handler, so the caller's task still fails
    // once the log entry is written. An exception not derived from std::exception skips the
    // handler and passes on unlogged.
    std::exception_ptr failure;
    try {
        clip = co_await LoadRandomAudioClipWithName(sndName);
    } catch (const std::exception& e) {
        detail::AudioLog(engine::LogLevel::Exception, "Cannot load the sound '" + sndName + "': " + e.what());
        failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    co_return clip;
}

engine::Task<Configs::AudioClipPtr> AudioServicePersistenceManager::LoadRandomAudioClipWithName(
    std::string sndName) {
    co_return co_await mySoundLibrary_->LoadRandomAudioClipWithName(sndName);
}

void AudioServicePersistenceManager::ReleaseClipFromMemory(const Configs::AudioClipPtr& audioClip) {
    mySoundLibrary_->ReleaseClip(audioClip);
}

}  // namespace ZizivodiVuruv::Persistence
