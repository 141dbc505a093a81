/*
 * Ties status effects to whatever lies in a single pet slot: a pet put in is marked as checked in
 * and gets a decay effect, which it loses when taken out. Setup finds the slot, listens to its
 * changes and builds the effect from the reception data; a level change then adjusts that effect
 * in place. The derived class also reshapes its box collider once the level reaches a threshold.
 */
#include "level/stations/reception/PetReception.h"

#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"

namespace Voredude::Gameplay::Stations {

namespace {

float DecayMultiplier(const Workstations::ReceptionData* data) {
    return data != nullptr ? data->PatienceDecayMultiplier() : 1.f;
}

}  // namespace

void PetReception::SetupInternal(int level) {
    (void)level;
    // Ends listening to the slot of an earlier setup, which matters when this one finds no slot
    // and makes no new connection.
    _slotChanged.Disconnect();
    _petSlot = GetComponent<IReservable>();
    if (_petSlot == nullptr) {
        engine::Log::Error("Pet reception '" + GetGameObject().Name() +
                           "' has no pet slot; it takes no pets");
    } else {
        _slotChanged = _petSlot->OnObjectChanged().Connect(
            [this](ICarriableObject* previous, ICarriableObject* current) {
                HandleSlotChanged(previous, current);
            });
    }
    if (Data() == nullptr)
        engine::Log::Error("Pet reception '" + GetGameObject().Name() +
                           "' has no reception data; its pets keep their patience decay");
    _decayReduced = std::make_shared<StatusEffects::PatienceDecayReduced>(DecayMultiplier(Data()));
}

void PetReception::UpdateLevel(int level) {
    Workstation::UpdateLevel(level);
    // Adjusted rather than replaced, because HandleSlotChanged removes the effect by its address:
    // a new object would not match the one given to a pet already in the slot.
    if (_decayReduced) _decayReduced->SetDecayPercent(DecayMultiplier(Data()));
}

bool PetReception::HasAvailableSlot() const {
    return _petSlot != nullptr && !_petSlot->HasObject() && !_petSlot->HasReservation();
}

IReservable* PetReception::GetContainerForDropOff(ICarriableObject* storedObject) {
    (void)storedObject;
    return _petSlot;
}

bool PetReception::IsPetTypeAllowed(const Pets::PetType* petType) const {
    (void)petType;
    return false;
}

// Handles the outgoing object before the incoming one; either may be null or no pet. The
// checked-in mark is not taken off here, only the decay effect.
void PetReception::HandleSlotChanged(ICarriableObject* previous, ICarriableObject* current) {
    if (Pets::Pet* pet = previous != nullptr ? previous->AsPet() : nullptr) {
        if (_decayReduced) pet->RemoveStatusEffect(_decayReduced.get());
    }
    if (Pets::Pet* pet = current != nullptr ? current->AsPet() : nullptr) {
        pet->AddStatusEffect(std::make_shared<StatusEffects::CheckedIn>());
        if (_decayReduced) pet->AddStatusEffect(_decayReduced);
    }
}

void PetReception::Dispose() {
    Workstation::Dispose();
    _slotChanged.Disconnect();
    _petSlot = nullptr;
}

void PetReceptionMetropolis::SetupInternal(int level) {
    PetReception::SetupInternal(level);
    _collider = GetComponent<engine::BoxCollider2D>();
    // Covers a desk that starts at or above the threshold, such as level 1 with the default
    // threshold of 1. The collider must be fetched first, or UpdateLevel would return without
    // resizing it.
    if (Level() >= _offsetOnLevel) UpdateLevel(Level());
}

void PetReceptionMetropolis::UpdateLevel(int level) {
    PetReception::UpdateLevel(level);
    if (_collider == nullptr || Level() < _offsetOnLevel) return;
    _collider->SetOffset(_colliderLeveledOffset);
    _collider->SetSize(_colliderLeveledSize);
}

}  // namespace Voredude::Gameplay::Stations
