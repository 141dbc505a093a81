/*
 * Turns the four pause events into music, effects and time-scale changes. Setup subscribes and
 * keeps the audio service pointer for later; each handler then adjusts its own counter and
 * consults the other one before calling StopGame or ResumeGame. Both depend on SetEffectsPaused,
 * which does nothing when no audio service was found, while the time scale changes regardless.
 */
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

// The destructor calls this too, so it may run twice; _listening makes the second run return
// before it asks for the event manager again.
void PauseManager::Dispose() {
    _pauseCount = 0;
    _tutorialPauseCount = 0;
    if (!_listening) return;
    _listening = false;
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->RemoveEventListener<PauseEvent>(this, &PauseManager::HandlePause);
        events->RemoveEventListener<UnPauseEvent>(this, &PauseManager::HandleUnPause);
        events->RemoveEventListener<TutorialPauseEvent>(this, &PauseManager::HandleTutorialPause);
        events->RemoveEventListener<TutorialUnPauseEvent>(this, &PauseManager::HandleTutorialUnPause);
    }
}

// Pauses are counted: a pause screen over a tutorial pause (or the reverse, or two screens that
// each pause) resumes game time and effects only when every pause has ended; the music follows
// the screen pauses alone.
void PauseManager::HandlePause(PauseEvent*) {
    // Example: a pause gives counts 1/0 and stops everything; a tutorial pause on top gives 1/1
    // and changes nothing; the unpause gives 0/1, so the music returns while time stays at 0; the
    // tutorial unpause gives 0/0 and time runs again.
    if (++_pauseCount == 1 && _audioManager) _audioManager->SetMusicPaused(true);
    if (_pauseCount == 1 && _tutorialPauseCount == 0) StopGame();
}

void PauseManager::HandleUnPause(UnPauseEvent*) {
    // An unpause without a pause is dropped. A count of -1 would make the next pause reach 0
    // instead of 1, and the game would not stop.
    if (_pauseCount == 0) return;
    if (--_pauseCount > 0) return;
    if (_audioManager) _audioManager->SetMusicPaused(false);
    if (_tutorialPauseCount == 0) ResumeGame();
}

void PauseManager::HandleTutorialPause(TutorialPauseEvent*) {
    if (++_tutorialPauseCount == 1 && _pauseCount == 0) StopGame();
}

void PauseManager::HandleTutorialUnPause(TutorialUnPauseEvent*) {
    if (_tutorialPauseCount == 0) return;
    if (--_tutorialPauseCount > 0) return;
    if (_pauseCount == 0) ResumeGame();
}

void PauseManager::StopGame() {
    SetEffectsPaused(true);
    engine::Time::SetTimeScale(0);
}

// Sets the time scale to 1 outright; a scale in force before the pause is not remembered.
void PauseManager::ResumeGame() {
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
