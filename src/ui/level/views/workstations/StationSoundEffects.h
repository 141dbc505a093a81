#pragma once
// The stations' small sound parts. The surgery and the shower keep one player per running
// sound, so a sound is never doubled and can be stopped; the container family plays a short
// sound with a random pitch when a pet arrives in a slot, pen or container; the cushion slot
// view plays the cushion sounds and the patience-filled effect. All play on "Effects".
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "ui/level/views/workstations/StationSounds.h"

namespace Voredude::Gameplay {
class IPetContainer;
class ObjectContainerGroup;
namespace Stations {
class GenericPetCushionSlot;
}
}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::Workstations::View {
class EmojiParticles;
}

namespace Voredude::Gameplay {

class SurgeryStationSoundEffects : public engine::Behaviour {
public:
    static ZizivodiVuruv::SoundPlayerProperties SurgeryProperties();

    SurgeryStationSoundEffects();
    void PlaySurgerySound() { _surgeryPlayer.Play(); }
    void StopSurgerySound() { _surgeryPlayer.Stop(); }
    bool IsSurgerySoundPlaying() const { return _surgeryPlayer.IsPlaying(); }
    // Stops at once; nothing plays afterwards.
    void Close() { _surgeryPlayer.Close(); }

protected:
    void OnDestroy() override { Close(); }

private:
    Workstations::View::KeptSound _surgeryPlayer;
};

}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::Workstations::View {

class ShowerStationSoundEffects : public engine::Behaviour {
public:
    static ZizivodiVuruv::SoundPlayerProperties DryerProperties();

    ShowerStationSoundEffects();
    void PlayShowerSound() { _bathPlayer.Play(); }
    void StopShowerSound() { _bathPlayer.Stop(); }
    void PlayDryingSound() { _dryerPlayer.Play(); }
    void StopDryingSound() { _dryerPlayer.Stop(); }
    bool IsShowerSoundPlaying() const { return _bathPlayer.IsPlaying(); }
    bool IsDryingSoundPlaying() const { return _dryerPlayer.IsPlaying(); }
    void Close() {
        _bathPlayer.Close();
        _dryerPlayer.Close();
    }

protected:
    void OnDestroy() override { Close(); }

private:
    KeptSound _bathPlayer;
    KeptSound _dryerPlayer;
};

// A short sound with its own pitch range; the owner gives the life of its view.
class ContainerSlotSoundEffects {
public:
    ContainerSlotSoundEffects();
    virtual ~ContainerSlotSoundEffects() = default;

    engine::Vector2 _pitchRange;
    std::string _soundName;

    void Setup(std::string soundName) { _soundName = std::move(soundName); }
    void SetLife(ViewLife life) { _life = std::move(life); }
    void PlaySound();
    virtual void Dispose() {}

protected:
    ViewLife _life;
};

// Plays when a pet is put in the container (never when one is taken out).
class PetContainerSoundEffects : public ContainerSlotSoundEffects {
public:
    void Setup(std::string soundName, IPetContainer* container);
    void Dispose() override;

private:
    IPetContainer* _petContainer = nullptr;
    engine::ScopedConnection _changed;
};

// Plays for every pet added to any slot of the pen's group.
class PetPenSoundEffects : public ContainerSlotSoundEffects {
public:
    void Setup(std::string soundName, ObjectContainerGroup* container);
    void Dispose() override;

private:
    ObjectContainerGroup* _playPenContainer = nullptr;
    engine::ScopedConnection _added;
};

class PlayPenSoundEffects : public engine::Behaviour {
public:
    PlayPenSoundEffects();
    ~PlayPenSoundEffects() override;

    // Designer field.
    PetPenSoundEffects _slotSoundEffects;

    void Setup(ObjectContainerGroup* playPenContainer);
    void Dispose() { _slotSoundEffects.Dispose(); }

protected:
    void OnDestroy() override;

private:
    ViewLife _life;
};

}  // namespace Voredude::Gameplay::Workstations::View

namespace Voredude::Gameplay::Workstations {

// The view of one cushion slot: a sound when a pet lies down, the finished effect and sound
// when its patience is full. `Bind(slot)` is its set-up.
class CushionSlotView : public engine::Behaviour {
public:
    CushionSlotView();
    ~CushionSlotView() override;

    // Designer fields.
    Stations::GenericPetCushionSlot* _cushionSlot = nullptr;
    View::EmojiParticles* _serviceFinishedParticles = nullptr;

    void Bind(Stations::GenericPetCushionSlot* slot);

protected:
    void OnDestroy() override;

private:
    void Unbind();

    View::ViewLife _life;
    engine::ScopedConnection _objectChanged;
    engine::ScopedConnection _patienceFilled;
};

}  // namespace Voredude::Gameplay::Workstations
