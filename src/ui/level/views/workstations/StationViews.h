#pragma once
// The views of the stations that service no pet: the terrarium's and the capital play pen's
// doors, the utility locker's equipping sounds and effects, the shop's maintenance-booster
// effect, the play pen's arrival sound and the pet reception counter's sound.
#include "engine/tween/Tween.h"
#include "ui/level/views/workstations/StationSoundEffects.h"
#include "ui/level/views/workstations/StationSounds.h"
#include "ui/level/views/workstations/WorkstationView.h"

namespace Voredude::Gameplay {
class IReservable;
namespace Stations {
class PlayPen;
class ShopStation;
class Terrarium;
class UtilityLocker;
}  // namespace Stations
}  // namespace Voredude::Gameplay
namespace Voredude::Boosters::Events {
class WorkstationMaintenanceBoosterEvent;
}

namespace Voredude::Gameplay::Workstations::View {

class EmojiParticles;

// Opens and closes the door in use (the small one when it is shown, else the big one) on every
// interaction, with a sound at each end.
class TerrariumView : public WorkstationView {
public:
    // Designer fields.
    engine::GameObject* smallDoor = nullptr;
    engine::GameObject* bigDoor = nullptr;

    void Setup() override;
    void Dispose() override;
    engine::GameObject* CurrentDoor() const { return currentDoor; }
    bool IsDoorMoving() const { return doorOpenSequence.IsActive(); }

protected:
    void StopView() override;

private:
    void HandleInteraction();

    Stations::Terrarium* _terrarium = nullptr;
    engine::tween::Sequence doorOpenSequence;
    engine::GameObject* currentDoor = nullptr;
};

// An interrupted equipping ends its effect and its sound as a completed one does, without the
// end effect.
class UtilityLockerView : public WorkstationView {
public:
    UtilityLockerView();

    // Designer fields.
    EmojiParticles* _equippingParticles = nullptr;
    EmojiParticles* _equipEndParticles = nullptr;

    void Setup() override;
    bool IsTaskAudioPlaying() const { return _taskAudio.IsPlaying(); }

protected:
    void StopView() override;

private:
    void HandleBegun();
    void HandleCompleted();
    void HandleInterrupted();

    KeptSound _taskAudio;
};

// The maintenance booster's effect shows while no sale runs, for the rest of the level.
class ShopView : public WorkstationView {
public:
    // Designer field.
    EmojiParticles* _workstationMaintenanceBoosterParticles = nullptr;

    void Setup() override;
    void Dispose() override;
    Stations::ShopStation* Shop() const { return _shopStation; }

protected:
    void StopView() override;

private:
    void HandleMaintenanceBooster(Boosters::Events::WorkstationMaintenanceBoosterEvent* event);
    void HandleShopTaskBegun();
    void HandleShopTaskEnded();
    void HandleStopped();

    Stations::ShopStation* _shopStation = nullptr;
    bool _boosterActive = false;
    bool _listening = false;
};

class PlayPenView : public WorkstationView {
public:
    void Setup() override;
    PlayPenSoundEffects* SoundEffects() const { return _soundEffects; }

protected:
    void StopView() override;

    PlayPenSoundEffects* _soundEffects = nullptr;
};

// The capital's pen swings its door open and shut on every interaction.
class PlayPenViewCapital : public PlayPenView {
public:
    // Designer field.
    engine::GameObject* _doorTransform = nullptr;

    void Setup() override;
    bool IsDoorMoving() const { return _doorSequence.IsActive(); }

protected:
    void StopView() override;

private:
    Stations::PlayPen* _playpen = nullptr;
    engine::tween::Sequence _doorSequence;
};

// The counter sound whenever a pet is put on the reception's pet slot.
class PetReceptionView : public WorkstationView {
public:
    PetReceptionView();

    // Designer field: the slot pets are put on at the counter; unset, the first holder on the
    // station's object.
    IReservable* _petSlot = nullptr;
    ContainerSlotSoundEffects _containerSoundEffects;

    // The one-call set-up of this view: the station and its pet slot.
    void Bind(Workstations::Workstation* station, IReservable* petSlot);
    using WorkstationView::Bind;
    void Setup() override;
};

}  // namespace Voredude::Gameplay::Workstations::View
