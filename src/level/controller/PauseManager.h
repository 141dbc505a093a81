#pragma once
// Pauses the level: a pause stops the music, the sound effects and game time; a tutorial pause
// stops the effects and game time and leaves the music playing. Pauses are counted, so the game
// resumes only when every pause of either kind has ended.
#include "core/CoreEvents.h"
#include "level/controller/LevelManagers.h"

namespace Voredude::Audio {
class IPetShopAudioService;
}

namespace Voredude::Gameplay {

class PauseManager {
public:
    PauseManager() = default;
    ~PauseManager();
    PauseManager(const PauseManager&) = delete;
    PauseManager& operator=(const PauseManager&) = delete;

    // The music handler may be none (no level audio); the audio service is fetched here.
    void Setup(IMusicHandler* musicHandler);
    void Dispose();

    void HandlePause(Voredude::Events::PauseEvent* pauseEvent);
    void HandleUnPause(Voredude::Events::UnPauseEvent* unPauseEvent);
    void HandleTutorialPause(Voredude::Events::TutorialPauseEvent* pauseEvent);
    void HandleTutorialUnPause(Voredude::Events::TutorialUnPauseEvent* unPauseEvent);

    bool IsPaused() const { return _pauseCount + _tutorialPauseCount > 0; }

private:
    void SetEffectsPaused(bool paused);
    void StopGame();
    void ResumeGame();

    IMusicHandler* _audioManager = nullptr;
    ::Voredude::Audio::IPetShopAudioService* _petShopAudioService = nullptr;
    bool _listening = false;
    int _pauseCount = 0;
    int _tutorialPauseCount = 0;
};

}  // namespace Voredude::Gameplay
