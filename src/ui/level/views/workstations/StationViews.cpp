/*
 * Turns station events into door tweens, sounds and particle effects on top of what the base view
 * shows. Each Setup runs the base first and gives up if the view has stopped, then looks up its
 * station kind and stores its signal hooks in _setupConnections, which the base Dispose clears.
 * The handlers run behind a Live() check, so they don't act for a station that is gone. StopView
 * overrides end their own tweens, sounds or effects and then call the base, which calls Dispose.
 */
#include "ui/level/views/workstations/StationViews.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/boosters/BoosterEvents.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenExtensions.h"
#include "level/carrying/IReservable.h"
#include "level/stations/resting/RestingStations.h"
#include "level/stations/services/TreatmentStations.h"
#include "level/stations/shop/ShopStation.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/framework/audio/SoundPlayer.h"
#include "ui/level/views/workstations/EmojiParticles.h"

namespace Voredude::Gameplay::Workstations::View {

using ZizivodiVuruv::SoundGroupIDs;
using ZizivodiVuruv::SoundPlayerProperties;

namespace {
// The result may be null, so callers test it before adding or removing a listener.
IEventManager* Bus() {
    return ServiceLocator::GameServices::GetService<IEventManager>();
}
}  // namespace

// --- Terrarium.

void TerrariumView::Setup() {
    // On a repeated set-up the base calls the virtual Dispose, which clears _terrarium, so the
    // cast has to come after this call.
    WorkstationView::Setup();
    if (IsStopped()) return;
    _terrarium = dynamic_cast<Stations::Terrarium*>(_workstation);
    if (_terrarium == nullptr) {
        LogWrongStation("TerrariumView expects Workstation to be of type Terrarium");
        return;
    }
    _setupConnections.emplace_back(_terrarium->OnInteraction.Connect([this] {
        if (Live()) HandleInteraction();
    }));
}

void TerrariumView::Dispose() {
    WorkstationView::Dispose();
    _terrarium = nullptr;
}

// Plays one full cycle: opening sound, move to the open x, closing sound, move back to x 0. The
// closing sound starts when the door is fully open, and the cycle lasts twice
// terrariumDoorDuration.
void TerrariumView::HandleInteraction() {
    // Chosen anew on each interaction, so the door follows whichever object is shown at that
    // moment.
    currentDoor = smallDoor && smallDoor->ActiveInHierarchy() ? smallDoor : bigDoor;
    if (currentDoor == nullptr) return;
    // A new interaction starts the door again from where it stands.
    doorOpenSequence.Kill();
    const auto& data = Data();
    // The callbacks run later from the tween, so they hold the shared life flag and copies of the
    // sound names instead of this view.
    ViewLife life = Life();
    const std::string opening = data.terrariumOpeningSound, closing = data.terrariumClosingSound;
    doorOpenSequence =
        engine::tween::NewSequence()
            .AppendCallback([life, opening] { PlayStationSound(life, opening, {}, SoundGroupIDs::EFFECTS); })
            .Append(
                engine::tween::MoveLocalX(currentDoor, data.terrariumDoorOpenX, data.terrariumDoorDuration))
            .AppendCallback([life, closing] { PlayStationSound(life, closing, {}, SoundGroupIDs::EFFECTS); })
            .Append(engine::tween::MoveLocalX(currentDoor, 0, data.terrariumDoorDuration))
            .SetLink(currentDoor);
}

void TerrariumView::StopView() {
    // The sequence is killed before the base runs, so no door callback starts a sound once the
    // view has stopped.
    doorOpenSequence.Kill();
    WorkstationView::StopView();
}

// --- Utility locker.

UtilityLockerView::UtilityLockerView()
    : _taskAudio(StationViewData::Default().lockerGlovesSound, {}, SoundGroupIDs::EFFECTS) {
    // Set once here for the gloves sound; the cabinet sound gets the same volume in HandleBegun
    // each time it starts.
    _taskAudio.SetVolume(StationViewData::Default().lockerVolume);
}

void UtilityLockerView::Setup() {
    WorkstationView::Setup();
    if (IsStopped()) return;
    auto* locker = dynamic_cast<Stations::UtilityLocker*>(_workstation);
    if (locker == nullptr) {
        LogWrongStation("UtilityLockerView expects Workstation to be of type UtilityLocker");
        return;
    }
    // A locker without a task gets no hooks and still shows its add-ons and tooltip.
    if (auto* task = locker->Task())
        HookTask(
            task, [this](GameplayTask*) { HandleBegun(); }, [this](GameplayTask*) { HandleCompleted(); },
            [this](GameplayTask*) { HandleInterrupted(); });
}

void UtilityLockerView::HandleBegun() {
    // The cabinet first, then the gloves, both at the locker's volume.
    const float volume = Data().lockerVolume;
    // The gloves start inside the callback that receives the cabinet's player. They are a kept
    // sound because completion, interruption and the stop must each be able to end them.
    PlayStationSound(Life(), Data().lockerCabinetSound, {}, SoundGroupIDs::EFFECTS,
                     [this, volume](ZizivodiVuruv::SoundPlayer* player) {
                         if (player->AudioSource()) player->AudioSource()->SetVolume(volume);
                         _taskAudio.Play();
                     });
    if (_equippingParticles) _equippingParticles->Play();
}

void UtilityLockerView::HandleCompleted() {
    if (_equippingParticles) _equippingParticles->Stop();
    if (_equipEndParticles) _equipEndParticles->Play();
    _taskAudio.Stop();
}

void UtilityLockerView::HandleInterrupted() {
    if (_equippingParticles) _equippingParticles->Stop();
    _taskAudio.Stop();
}

void UtilityLockerView::StopView() {
    // The sound is closed even when the view itself is being destroyed. The particles are touched
    // only when the view outlives its station, since otherwise they go with it.
    _taskAudio.Close();
    if (!IsDestroying()) {
        if (_equippingParticles) _equippingParticles->StopAndClear();
        if (_equipEndParticles) _equipEndParticles->StopAndClear();
    }
    WorkstationView::StopView();
}

// --- Shop.

void ShopView::Setup() {
    WorkstationView::Setup();
    if (IsStopped()) return;
    if (auto* bus = Bus()) {
        // This listener sits on the event bus, not in _setupConnections, so clearing the
        // connections doesn't end it and Dispose has to remove it by hand.
        bus->AddEventListener<Boosters::Events::WorkstationMaintenanceBoosterEvent>(
            this, &ShopView::HandleMaintenanceBooster);
        // A flag of this class, apart from the base's private one of the same name; each guards
        // its own bus listener.
        _listening = true;
    }
    _setupConnections.emplace_back(_workstation->OnStopped.Connect([this] {
        if (Live()) HandleStopped();
    }));
    _shopStation = dynamic_cast<Stations::ShopStation*>(_workstation);
    // A station of another kind is not logged here: the booster effect still works and only the
    // sale hooks are left out. The empty last handler is skipped by HookTask.
    if (_shopStation && _shopStation->Task())
        HookTask(
            _shopStation->Task(), [this](GameplayTask*) { HandleShopTaskBegun(); },
            [this](GameplayTask*) { HandleShopTaskEnded(); }, {});
}

void ShopView::Dispose() {
    // The flag makes a second Dispose harmless, which happens when a station is disposed and later
    // set up again.
    if (_listening) {
        if (auto* bus = Bus())
            bus->RemoveEventListener<Boosters::Events::WorkstationMaintenanceBoosterEvent>(
                this, &ShopView::HandleMaintenanceBooster);
        _listening = false;
    }
    WorkstationView::Dispose();
    _shopStation = nullptr;
}

void ShopView::HandleMaintenanceBooster(Boosters::Events::WorkstationMaintenanceBoosterEvent*) {
    if (!Live()) return;
    // Remembered apart from the particles, because a sale stops the effect and its end must know
    // whether to start it again. The event's content is not read.
    _boosterActive = true;
    if (_workstationMaintenanceBoosterParticles) _workstationMaintenanceBoosterParticles->Play();
}

void ShopView::HandleShopTaskBegun() {
    // _boosterActive stays set, so HandleShopTaskEnded can bring the effect back.
    if (_workstationMaintenanceBoosterParticles) _workstationMaintenanceBoosterParticles->Stop();
}

void ShopView::HandleShopTaskEnded() {
    // As at the service stations: the booster's effect comes back after each sale.
    if (_boosterActive && _workstationMaintenanceBoosterParticles)
        _workstationMaintenanceBoosterParticles->Play();
}

void ShopView::HandleStopped() {
    // Cleared so that a later sale doesn't restart the effect after the station has stopped.
    _boosterActive = false;
    if (_workstationMaintenanceBoosterParticles) _workstationMaintenanceBoosterParticles->Stop();
}

void ShopView::StopView() {
    if (_workstationMaintenanceBoosterParticles && !IsDestroying())
        _workstationMaintenanceBoosterParticles->StopAndClear();
    WorkstationView::StopView();
}

// --- Play pens.

void PlayPenView::Setup() {
    WorkstationView::Setup();
    if (IsStopped()) return;
    auto* pen = dynamic_cast<Stations::PlayPen*>(_workstation);
    if (pen == nullptr) {
        LogWrongStation("PlayPenView expects Workstation to be of type PlayPen");
        return;
    }
    // The sound component is optional; without it the pen simply makes no arrival sound.
    _soundEffects = GetComponent<PlayPenSoundEffects>();
    if (_soundEffects) _soundEffects->Setup(pen->Container());
}

void PlayPenView::StopView() {
    if (_soundEffects && !IsDestroying()) _soundEffects->Dispose();
    WorkstationView::StopView();
}

void PlayPenViewCapital::Setup() {
    // The base has already logged a station of the wrong kind, so the failed cast below returns
    // silently.
    PlayPenView::Setup();
    if (IsStopped()) return;
    _playpen = dynamic_cast<Stations::PlayPen*>(_workstation);
    if (_playpen == nullptr) return;
    _setupConnections.emplace_back(_playpen->OnInteract.Connect([this] {
        // The door is tested on each interaction, so a pen without one stays hooked and does
        // nothing.
        if (!Live() || _doorTransform == nullptr) return;
        const auto& data = Data();
        // Killing the running sequence first keeps two tweens from moving the same door; the new
        // one starts from the door's present x.
        _doorSequence.Kill();
        _doorSequence = engine::tween::NewSequence()
                            .Append(engine::tween::MoveLocalX(_doorTransform, data.playPenDoorOpenX,
                                                              data.playPenDoorDuration))
                            .Append(engine::tween::MoveLocalX(_doorTransform, 0, data.playPenDoorDuration))
                            .SetLink(_doorTransform);
    }));
}

void PlayPenViewCapital::StopView() {
    _doorSequence.Kill();
    PlayPenView::StopView();
}

// --- Pet reception.

PetReceptionView::PetReceptionView() {
    // The base constructor has already made the life flag, so it can be handed on here.
    _containerSoundEffects.SetLife(Life());
}

void PetReceptionView::Bind(Workstations::Workstation* station, IReservable* petSlot) {
    // Must come before the base Bind, which may call Setup at once. In the other order Setup would
    // find no slot and take the one on the station's object.
    _petSlot = petSlot;
    WorkstationView::Bind(station);
}

void PetReceptionView::Setup() {
    WorkstationView::Setup();
    if (IsStopped()) return;
    _containerSoundEffects.Setup(Data().counterSound);
    // Unless given, the reception's own slot: the holder on the station's object.
    if (_petSlot == nullptr) _petSlot = _workstation->GetGameObject().GetComponent<IReservable>();
    // Without a slot there is nothing to listen to; the add-ons and the tooltip still work.
    if (_petSlot == nullptr) return;
    _setupConnections.emplace_back(
        _petSlot->OnObjectChanged().Connect([this](ICarriableObject*, ICarriableObject* current) {
            // A null current object means the slot was emptied, which makes no sound. Replacing
            // one object with another does, because only the new one is tested.
            if (Live() && current != nullptr) _containerSoundEffects.PlaySound();
        }));
}

}  // namespace Voredude::Gameplay::Workstations::View
