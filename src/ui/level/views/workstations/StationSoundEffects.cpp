/*
 * Connects station events to sounds whose names and pitch come from StationViewData. Surgery, bath
 * and dryer each own a KeptSound, which can be stopped and is closed with its object. The
 * container, pen and cushion parts subscribe to a signal instead and start a one-shot through
 * PlayStationSound for each event that counts. The pen and cushion views pass along a shared life
 * flag that they turn false on destruction, so a sound that arrives late is stopped.
 */
#include "ui/level/views/workstations/StationSoundEffects.h"

#include "level/carrying/IPetContainer.h"
#include "level/carrying/ObjectContainerGroup.h"
#include "level/stations/resting/RestingStations.h"
#include "ui/framework/audio/SoundGroupIDs.h"
#include "ui/level/views/workstations/EmojiParticles.h"
#include "ui/level/views/workstations/StationViewData.h"

namespace Voredude::Gameplay {

using Workstations::View::StationViewData;
using ZizivodiVuruv::SoundGroupIDs;
using ZizivodiVuruv::SoundPlayerProperties;

// Static, since the constructor needs the result while the player member is still being built.
// Equal pitch bounds leave no room for variation, so the pitch stays at 1.
SoundPlayerProperties SurgeryStationSoundEffects::SurgeryProperties() {
    SoundPlayerProperties properties;
    properties.Loop = false;
    properties.Additively = true;
    properties.PitchRange = {1, 1};
    return properties;
}

SurgeryStationSoundEffects::SurgeryStationSoundEffects()
    : _surgeryPlayer(StationViewData::Default().surgerySound, SurgeryProperties(), SoundGroupIDs::EFFECTS) {}

}  // namespace Voredude::Gameplay

namespace Voredude::Gameplay::Workstations::View {

using ZizivodiVuruv::SoundGroupIDs;
using ZizivodiVuruv::SoundPlayerProperties;

SoundPlayerProperties ShowerStationSoundEffects::DryerProperties() {
    SoundPlayerProperties properties;
    // A looping sound does not end by itself: the dryer runs until StopDryingSound or Close.
    properties.Loop = true;
    properties.Additively = true;
    properties.PitchRange = {1, 1};
    return properties;
}

ShowerStationSoundEffects::ShowerStationSoundEffects()
    : _bathPlayer(StationViewData::Default().showerSound, {}, SoundGroupIDs::EFFECTS),
      _dryerPlayer(StationViewData::Default().dryerSound, DryerProperties(), SoundGroupIDs::EFFECTS) {}

ContainerSlotSoundEffects::ContainerSlotSoundEffects()
    : _pitchRange(StationViewData::Default().containerPitchRange) {}

// Reads the name and pitch range at each call, so a change to these public fields affects the next
// sound, not one already started. Until Setup has given a name, nothing plays.
void ContainerSlotSoundEffects::PlaySound() {
    if (_soundName.empty()) return;
    SoundPlayerProperties properties;
    properties.Additively = true;
    properties.Loop = false;
    properties.PitchRange = _pitchRange;
    PlayStationSound(_life, _soundName, properties, SoundGroupIDs::EFFECTS);
}

void PetContainerSoundEffects::Setup(std::string soundName, IPetContainer* container) {
    ContainerSlotSoundEffects::Setup(std::move(soundName));
    _petContainer = container;
    if (container)
        _changed = container->OnPetChanged().Connect([this](Pets::Pet*, Pets::Pet* current) {
            // The second argument is null when a pet is taken out, so only an arrival is heard;
            // one pet replacing another in a single change plays once.
            if (current) PlaySound();
        });
}

void PetContainerSoundEffects::Dispose() {
    if (_petContainer) _changed.Disconnect();
}

void PetPenSoundEffects::Setup(std::string soundName, ObjectContainerGroup* container) {
    ContainerSlotSoundEffects::Setup(std::move(soundName));
    _playPenContainer = container;
    if (container) _added = container->OnAdded.Connect([this](Pets::Pet*) { PlaySound(); });
}

void PetPenSoundEffects::Dispose() {
    if (_playPenContainer) _added.Disconnect();
}

// The slot effects get a copy of the same shared pointer, so turning the flag false here is seen
// by them and by every start still under way.
PlayPenSoundEffects::PlayPenSoundEffects() : _life(std::make_shared<bool>(true)) {
    _slotSoundEffects.SetLife(_life);
}

PlayPenSoundEffects::~PlayPenSoundEffects() {
    *_life = false;
}

void PlayPenSoundEffects::Setup(ObjectContainerGroup* playPenContainer) {
    _slotSoundEffects.Setup(StationViewData::Default().playPenSound, playPenContainer);
}

// The flag goes down before the signal is disconnected, so a start that is still waiting for its
// player finds the view gone.
void PlayPenSoundEffects::OnDestroy() {
    *_life = false;
    Dispose();
}

}  // namespace Voredude::Gameplay::Workstations::View

namespace Voredude::Gameplay::Workstations {

CushionSlotView::CushionSlotView() : _life(std::make_shared<bool>(true)) {}

CushionSlotView::~CushionSlotView() {
    *_life = false;
}

// Can be called again for another slot: the old connections go first, and a null slot leaves the
// view unbound.
void CushionSlotView::Bind(Stations::GenericPetCushionSlot* slot) {
    Unbind();
    _cushionSlot = slot;
    if (slot == nullptr) return;
    // Both handlers keep this Ref and test it first, so a signal that comes when the slot is no
    // longer alive has no effect.
    engine::Ref<engine::Object> slotLife(slot);
    _objectChanged =
        slot->OnObjectChanged().Connect([this, slotLife](ICarriableObject*, ICarriableObject* current) {
            if (!slotLife.IsAlive() || current == nullptr) return;
            View::PlayStationSound(_life, View::StationViewData::Default().cushionSound, {},
                                   ZizivodiVuruv::SoundGroupIDs::EFFECTS);
        });
    _patienceFilled = slot->OnPetPatienceFilled.Connect([this, slotLife] {
        if (!slotLife.IsAlive()) return;
        if (_serviceFinishedParticles) _serviceFinishedParticles->Play();
        View::PlayStationSound(_life, View::StationViewData::Default().cushionFilledSound, {},
                               ZizivodiVuruv::SoundGroupIDs::EFFECTS);
    });
}

void CushionSlotView::Unbind() {
    _objectChanged.Disconnect();
    _patienceFilled.Disconnect();
}

void CushionSlotView::OnDestroy() {
    *_life = false;
    Unbind();
}

}  // namespace Voredude::Gameplay::Workstations
