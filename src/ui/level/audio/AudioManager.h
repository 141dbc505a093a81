#pragma once
// The sound of a level: the gameplay snapshot and music from the level's begin, a pausable
// music player, the win or lose fanfare at the end, and the snapshot stack put back to the
// depth it had before the level. The manager counts the snapshots it pushed and goes back
// exactly that many: a level whose music never started (the pet shop's snapshot never came)
// does not take away a snapshot it never pushed, and a level stopped before its end (the scene
// going down mid-intro or mid-fanfare) gives back what it still holds.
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
    // The level stops without an end of its own: the music stops, the task sounds end and
    // every snapshot this manager still holds is given back. Also done when it is destroyed.
    void Stop() override;
    // Snapshots pushed by this manager and not yet given back.
    int HeldSnapshots() const { return _heldSnapshots; }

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

protected:
    void OnDestroy() override;

private:
    void PushSnapshot(const std::string& name, float duration);
    // Goes back one snapshot, only when this manager holds one.
    void PopSnapshot(float duration);
    engine::Task<> PlayMusicAsync(std::string musicName);
    engine::Task<> PlayFanfareAsync(std::string fanfareName);
    void HandleEnd(const char* fanfareName);

    ZizivodiVuruv::SoundPlayer* _musicPlayer = nullptr;
    bool _shouldPlaySnapshot = false;
    int _musicGeneration = 0;
    int _heldSnapshots = 0;
    bool _isLowered = false;
};

}  // namespace Voredude::Gameplay::Audio
