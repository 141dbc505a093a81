/*
 * Ties a pet to a carriable aquarium through two separate links: the inner slot holds the pet, and
 * the external container holds the aquarium. The slot translates object changes into pet changes,
 * and the aquarium answers those by adding or removing the status effects. The effects therefore
 * follow the slot's contents, not the calls that moved the pet. Setup has to run first, since it
 * sets the pet, finds the slot and connects the two.
 */
#include "level/rules/pets/capital/PetAquarium.h"

#include "engine/scene/GameObject.h"
#include "level/pets/Pet.h"
#include "level/pets/StandIns.h"
#include "level/pets/effects/Markers.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/Shrunk.h"

namespace Voredude::Gameplay::Pets::Capital {

namespace {
Pet* PetOf(ICarriableObject* object) {
    return object != nullptr ? object->AsPet() : nullptr;
}
}  // namespace

AquariumSlot::AquariumSlot() {
    _objectChanged = OnObjectChanged().Connect([this](ICarriableObject* previous, ICarriableObject* current) {
        _onPetChanged.Emit(PetOf(previous), PetOf(current));
    });
}

Pet* AquariumSlot::GetPet() {
    return PetOf(Object());
}

void PetAquarium::Setup(Pet* pet) {
    _pet = pet;
    _localContainer = GetComponent<AquariumSlot>();
    if (_localContainer == nullptr) _localContainer = GetGameObject().AddComponent<AquariumSlot>();
    // Connected before the pet is stored, so that a change raised by this first store already
    // applies the effects.
    _petChanged = _localContainer->OnPetChanged().Connect(
        [this](Pet* previous, Pet* current) { HandlePetChanged(previous, current); });
    StorePet(pet);
}

void PetAquarium::Dispose() {
    // From here on, changes in the slot no longer touch the pet's status effects.
    _petChanged.Disconnect();
    if (_externalContainer != nullptr) {
        IHasObject* holder = _externalContainer;
        // Cleared before Remove, so that code run by the holder during the call already sees the
        // aquarium as not held. A second Dispose finds no holder and skips this part.
        _externalContainer = nullptr;
        holder->Remove(this);
    }
}

void PetAquarium::HandlePetChanged(Pet* previous, Pet* current) {
    if (previous != nullptr) {
        previous->RemoveStatusEffect<InAquarium>();
        previous->RemoveStatusEffect<Voredude::StatusEffects::Shrunk>();
    }
    if (current != nullptr) {
        current->AddStatusEffect(std::make_shared<InAquarium>());
        // The percentage is read when the pet enters, so it must be set before Setup to count for
        // the first store.
        current->AddStatusEffect(std::make_shared<Voredude::StatusEffects::Shrunk>(_petShrinkPercentage));
    }
}

void PetAquarium::StorePet(Pet* pet) {
    // Before Setup _pet is null as well, so a null pet must be refused separately from the
    // comparison.
    if (pet == nullptr || pet != _pet || _localContainer == nullptr) return;
    _localContainer->Store(pet);
}

void PetAquarium::SetContainer(IHasObject* container) {
    _externalContainer = container;
    engine::GameObject& self = GetGameObject();
    // A holder without an attach position is treated like no holder for placement, though it is
    // still recorded as the container.
    if (container != nullptr && container->AttachPosition() != nullptr) {
        self.SetParent(container->AttachPosition(), false);
        self.SetLocalPosition({});
    } else {
        self.SetParent(nullptr, true);
    }
    self.SetRotation(0);
}

bool PetAquarium::CanBeTransferred(IHasObject* destination, std::string& blockType) {
    blockType.clear();
    auto* behaviour = dynamic_cast<engine::Behaviour*>(destination);
    const bool toOwner =
        behaviour != nullptr && behaviour->GetGameObject().GetComponent<StandIns::IPetOwner>() != nullptr;
    // A destination that is not a Behaviour, or whose object has no IPetOwner, is refused even for
    // a checked out pet.
    if (_pet != nullptr && _pet->HasStatusEffect<StatusEffects::CheckedOut>() && _localContainer != nullptr &&
        _localContainer->HasPet() && toOwner) {
        return true;
    }
    blockType = "Generic";
    return false;
}

Navigation::Surface* PetAquarium::GetSurface() {
    return GetPositionInSurface().Surface;
}

Navigation::PositionInSurface PetAquarium::GetPositionInSurface() {
    // With no holder the cast yields null, so that case, a holder that is not grounded and one
    // without a surface all end in the empty position.
    if (auto* grounded = dynamic_cast<Navigation::IGrounded*>(_externalContainer)) {
        Navigation::PositionInSurface position = grounded->GetPositionInSurface();
        if (position.Surface != nullptr) return position;
    }
    return {nullptr, {}};
}

}  // namespace Voredude::Gameplay::Pets::Capital
