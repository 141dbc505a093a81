#pragma once
// A pet's grunts: idle when its service changes, happy after a wish service or (by chance) when
// a worker picks it up, sad and angry as its patience drops, and the angry grunt repeated every
// 2.5 to 3.5 s while it stays out of patience. The repeat belongs to this component: it ends
// when the component goes away or StopAngryLoop is called, before touching anything again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "ui/framework/audio/SoundPlayerProperties.h"

namespace Voredude::Gameplay::Pets::View {

// One record per pet look; data/views/PetSoundData.json = {"records": [{"name": ...,
// "gruntPitchRange": [min, max], "idle": ..., "happy": ..., "sad": ..., "angry": ...}]}.
class PetSoundData {
public:
    engine::Vector2 _gruntPitchRange{0.95f, 1.05f};
    std::string _idleSoundName, _happySoundName, _sadSoundName, _angrySoundName;

    engine::Vector2 GruntPitchRange() const { return _gruntPitchRange; }
    const std::string& IdleSoundName() const { return _idleSoundName; }
    const std::string& HappySoundName() const { return _happySoundName; }
    const std::string& SadSoundName() const { return _sadSoundName; }
    const std::string& AngrySoundName() const { return _angrySoundName; }

    // The shipped record of that name, or null (with an error naming it) when there is none.
    static const PetSoundData* Find(const std::string& name);
};

class PetSoundEffects : public engine::Behaviour {
public:
    static constexpr int AngryLoopMinMs = 2500;
    static constexpr int AngryLoopMaxMs = 3499;

    PetSoundEffects();
    ~PetSoundEffects() override;

    float _pickupSoundChance = 0.f;

    void Setup(const PetSoundData& data);
    void PlayPatienceSound(int levelIndex);
    void PlayIdleSound();
    void PlaySadSound();
    void PlayAngrySound();
    void PlayHappySound();
    void HandleCarried();
    void HandleServiceChanced() { PlayIdleSound(); }

    // Plays the angry grunt, waits a random 2500..3499 ms of game time, and repeats while
    // `stillAngry` holds. `stillAngry` is only called while the loop is live.
    void StartAngryLoop(std::function<bool()> stillAngry);
    void StopAngryLoop();
    bool AngryLoopRunning() const;

    struct State;

protected:
    void OnDestroy() override;

private:
    void Play(const std::string& name);

    const PetSoundData* _data = nullptr;
    ZizivodiVuruv::SoundPlayerProperties _gruntProperties;
    std::vector<std::string> _patienceSounds;
    std::shared_ptr<State> _state;
};

}  // namespace Voredude::Gameplay::Pets::View
