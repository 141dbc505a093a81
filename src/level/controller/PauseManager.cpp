#include "level/controller/PauseManager.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Engine.h"
#include "ui/framework/audio/IPetShopAudioService.h"
#include "ui/framework/audio/SoundGroupIDs.h"

namespace Voredude::Gameplay {

using ServiceLocator::GameServices;
using namespace Voredude::Events;

PauseManager::~PauseManager() {
    Dispose();
}

void PauseManager::Setup(IMusicHandler* musicHandler) {
    _audioManager = musicHandler;
    _petShopAudioService = GameServices::GetService<Audio::IPetShopAudioService>();
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->AddEventListener<PauseEvent>(this, &PauseManager::HandlePause);
        events->AddEventListener<UnPauseEvent>(this, &PauseManager::HandleUnPause);
        events->AddEventListener<TutorialPauseEvent>(this, &PauseManager::HandleTutorialPause);
        events->AddEventListener<TutorialUnPauseEvent>(this, &PauseManager::HandleTutorialUnPause);
        _listening = true;
    }
}

void PauseManager::Dispose() {
    if (!_listening) return;
    _listening = false;
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->RemoveEventListener<PauseEvent>(this, &PauseManager::HandlePause);
        events->RemoveEventListener<UnPauseEvent>(this, &PauseManager::HandleUnPause);
        events->RemoveEventListener<TutorialPauseEvent>(this, &PauseManager::HandleTutorialPause);
        events->RemoveEventListener<TutorialUnPauseEvent>(this, &PauseManager::HandleTutorialUnPause);
    }
}

void PauseManager::HandlePause(PauseEvent*) {
    if (_audioManager) _audioManager->SetMusicPaused(true);
    SetEffectsPaused(true);
    engine::Time::SetTimeScale(0);
}

void PauseManager::HandleUnPause(UnPauseEvent*) {
    if (_audioManager) _audioManager->SetMusicPaused(false);
    SetEffectsPaused(false);
    engine::Time::SetTimeScale(1);
}

void PauseManager::HandleTutorialPause(TutorialPauseEvent*) {
    SetEffectsPaused(true);
    engine::Time::SetTimeScale(0);
}

void PauseManager::HandleTutorialUnPause(TutorialUnPauseEvent*) {
    SetEffectsPaused(false);
    engine::Time::SetTimeScale(1);
}

void PauseManager::SetEffectsPaused(bool paused) {
    if (!_petShopAudioService) return;
    if (paused) {
        _petShopAudioService->PauseAllSounds(ZizivodiVuruv::SoundGroupIDs::EFFECTS);
    } else {
        _petShopAudioService->UnPauseAllSounds(ZizivodiVuruv::SoundGroupIDs::EFFECTS);
    }
}

}  // namespace Voredude::Gameplay
