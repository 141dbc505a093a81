#pragma once
// A worker's looping work sound while it performs a task (the sound of the task's exact class),
// faded out when the task ends; a courier adds grab and release sounds with its own pitch range.
// A sound still being started when the view goes away is stopped as soon as it arrives, so
// nothing keeps playing for a worker that is gone.
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace ZizivodiVuruv {
class SoundPlayer;
}
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
namespace View {
class GameplayTaskFeedbackData;
}
}  // namespace Voredude::Gameplay::Workstations

namespace Voredude::Gameplay::Workers::View {

class WorkerSoundEffects : public engine::Behaviour {
public:
    WorkerSoundEffects();
    ~WorkerSoundEffects() override;

    // Designer fields; the shipped feedback data when unset.
    const Workstations::View::GameplayTaskFeedbackData* _taskFeedbackData = nullptr;
    float _taskAudioFadeOutDuration = 0.2f;

    static ZizivodiVuruv::SoundPlayerProperties TaskSoundProperties();

    void PlayTaskSound(Workstations::GameplayTask* task);
    void StopTaskSound();
    // The running work sound, or none.
    ZizivodiVuruv::SoundPlayer* TaskSoundPlayer() const;

    struct State;

protected:
    void OnDestroy() override;
    void PlayOneShot(const char* name, ZizivodiVuruv::SoundPlayerProperties properties);

    std::shared_ptr<State> _state;
};

class CourierSoundEffects : public WorkerSoundEffects {
public:
    engine::Vector2 _pitchMinMax{0.9f, 1.1f};

    ZizivodiVuruv::SoundPlayerProperties GrabAndReleaseProperties() const;
    void PlayPickupSound();
    void PlayReleaseSound();
};

}  // namespace Voredude::Gameplay::Workers::View
