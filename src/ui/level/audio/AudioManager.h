#pragma once
// The sound of a level: the gameplay snapshot and music from the level's begin, a pausable
// music player, the win or lose fanfare at the end, and the snapshot stack put back to the
// depth it had before the level (one push at the begin, one push and two backs at the end).
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "level/controller/LevelManagers.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace ZizivodiVuruv {
class SoundPlayer;
}

namespace Voredude::Gameplay::Events {
class CheckInRequestedEvent;
class CheckInFinishedEvent;
class ActionBlockedEvent;
class ServiceFinishedEvent;
}  // namespace Voredude::Gameplay::Events

namespace Voredude::Gameplay::Audio {

// Short feedback sounds for check-ins, blocked actions and finished services, in the "UI"
// group, each with its own pitch drawn from `_pitchRange`.
class TaskAudioFeedbacks : public engine::Behaviour {
public:
    void Setup();
    void Dispose();
    ~TaskAudioFeedbacks() override;

    // Designer field.
    engine::Vector2 _pitchRange{0.95f, 1.05f};

    void HandleCheckInRequested(Events::CheckInRequestedEvent*);
    void HandleCheckInFinished(Events::CheckInFinishedEvent*);
    void HandleActionBlocked(Events::ActionBlockedEvent*);
    void HandleServiceFinished(Events::ServiceFinishedEvent*);

private:
    void Play(const char* soundName);
    ZizivodiVuruv::SoundPlayerProperties Properties{.Loop = false, .Additively = true};
    bool _listening = false;
};

class AudioManager : public engine::Behaviour, public IAudioManager {
public:
    static const ZizivodiVuruv::SoundPlayerProperties MusicProperties;
    static const ZizivodiVuruv::SoundPlayerProperties FanfareProperties;

    // "music_gameplay_fast" for a level that ends by time, else "music_gameplay_normal".
    static const char* MusicNameFor(const Levels::LevelState* level);

    void Begin(const Levels::LevelState& level) override;
    void HandleWin() override;
    void HandleDefeat() override;
    void SetMusicPaused(bool isPaused) override;
    void SetMusicLowered(bool isLowered);

    // The level music's player, none before it started or after the level ended.
    ZizivodiVuruv::SoundPlayer* MusicPlayer() const { return _musicPlayer; }

    // Designer fields. Snapshots:
    TaskAudioFeedbacks* _taskAudioFeedbacks = nullptr;
    float _gameplayTransitionDuration = 1;
    float _endMusicTransitionDuration = 0.1f;
    float _tutorialSnapshotTransitionDuration = 0;
    std::string _gameplaySnapshot = "Gameplay";
    std::string _musicOnlySnapshot = "MusicOnly";
    std::string _insideSnapshot = "Inside";
    std::string _tutorialPauseSnapshot = "TutorialPause";

private:
    engine::Task<> PlayMusicAsync(std::string musicName);
    engine::Task<> PlayFanfareAsync(std::string fanfareName);
    void HandleEnd(const char* fanfareName);

    ZizivodiVuruv::SoundPlayer* _musicPlayer = nullptr;
    bool _shouldPlaySnapshot = false;
    int _musicGeneration = 0;
};

}  // namespace Voredude::Gameplay::Audio
