#include "ui/level/views/pets/PetView.h"

#include "level/pets/Pet.h"
#include "level/pets/ServiceType.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/rules/pets/PetPatience.h"
#include "level/rules/pets/services/IServiceable.h"
#include "level/workers/Worker.h"
#include "ui/level/views/pets/PetSoundEffects.h"

namespace Voredude::Gameplay::Pets::View {

void PetView::Bind(Pet* pet) {
    _pet = pet;
    _petLife = pet;
    _setup = pet->OnSetup.Connect([this] { HandlePetSetup(); });
    if (pet->Patience() != nullptr && pet->Services() != nullptr) HandlePetSetup();
}

void PetView::HandlePetSetup() {
    // Once: a pet that raises its set-up again keeps one set of listeners.
    if (_setUp) return;
    _setUp = true;
    _setup.Disconnect();
    if (_soundEffects) {
        const auto* data = _soundData ? _soundData : PetSoundData::Find(_pet->Appearance().SoundData);
        if (data) _soundEffects->Setup(*data);
    }
    if (auto* patience = _pet->Patience()) {
        _patienceLevel = patience->OnPatienceLevelChanged().Connect([this](int index) {
            if (!_stopped && _soundEffects) _soundEffects->PlayPatienceSound(index - 1);
        });
        _outOfPatience = patience->OnOutOfPatience().Connect([this] { HandleOutOfPatience(); });
    }
    if (auto* services = _pet->Services()) {
        _serviceChanged = services->OnCurrentServiceChanged().Connect([this](const ServiceType*) {
            if (!_stopped && _soundEffects) _soundEffects->HandleServiceChanced();
        });
        _serviceFinished = services->OnServiceFinished().Connect([this](const ServiceType* service, bool) {
            if (!_stopped && _soundEffects && service && service->IsWishService())
                _soundEffects->PlayHappySound();
        });
    }
    _container = _pet->OnContainerChanged.Connect([this](IHasObject*, IHasObject* current) {
        if (_stopped || _soundEffects == nullptr || current == nullptr) return;
        // Only a worker's hands make the pet grunt; a client carrying it home does not.
        auto* behaviour = dynamic_cast<engine::Behaviour*>(current);
        if (behaviour && behaviour->GetComponent<Workers::Worker>()) _soundEffects->HandleCarried();
    });
}

void PetView::HandleOutOfPatience() {
    if (_stopped || _soundEffects == nullptr) return;
    engine::Ref<Pet> pet = _pet;
    _soundEffects->StartAngryLoop([pet] {
        if (!pet.IsAlive()) return false;
        auto* patience = pet->Patience();
        return patience && patience->CurrentPatienceLevelIndex() == patience->FinalPatienceLevel() &&
               patience->CurrentPatience() <= 0 && !pet->HasStatusEffect<StatusEffects::CheckedOut>();
    });
}

void PetView::Update(float) {
    if (!_stopped && !_petLife.IsAlive()) Stop();
}

// The pet is gone: no grunt, loop or callback of this view runs again.
void PetView::Stop() {
    _stopped = true;
    for (auto* c :
         {&_setup, &_patienceLevel, &_outOfPatience, &_serviceChanged, &_serviceFinished, &_container})
        c->Disconnect();
    if (_soundEffects) _soundEffects->StopAngryLoop();
}

void PetView::OnDestroy() {
    Stop();
}

}  // namespace Voredude::Gameplay::Pets::View
