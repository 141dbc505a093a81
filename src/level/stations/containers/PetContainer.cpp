/*
 * Keeps track of one pet and tells listeners when it comes or goes. Store, Remove and Get all
 * change the held pet through SetPet, which also follows the pet's own holder changes. Questions
 * about the navigation surface go to another grounded component on the same object.
 */
#include "level/stations/containers/PetContainer.h"

#include <vector>

#include "level/carrying/InvalidObjectStoredException.h"
#include "level/pets/Pet.h"

namespace Voredude::Gameplay::Stations {

ICarriableObject* PetContainer::Object() {
    return _pet;
}

engine::GameObject* PetContainer::AttachPosition() {
    return _attachPosition != nullptr ? _attachPosition : &GetGameObject();
}

// The type check comes before any change, so a refused object leaves the held pet as it was.
// Whether the place is free is not tested here; CanStore answers that.
void PetContainer::Store(ICarriableObject* object) {
    Pets::Pet* pet = object != nullptr ? object->AsPet() : nullptr;
    if (pet == nullptr) throw InvalidObjectStoredException(this, object);
    SetPet(pet);
    if (_flipPet) object->transform().SetRotation(-180.f);
    HandlePetStored(pet);
}

ICarriableObject* PetContainer::Remove(ICarriableObject* object) {
    if (_pet == nullptr || object == nullptr || object->AsPet() != _pet) return nullptr;
    SetPet(nullptr);
    if (_flipPet) object->transform().SetRotation(180.f);
    return object;
}

ICarriableObject* PetContainer::Get(IHasObject* destination, std::string& blockType) {
    blockType.clear();
    if (_pet == nullptr) {
        blockType = "Generic";
        return nullptr;
    }
    // The pet itself gives the reason for a refusal, through blockType.
    if (!_pet->CanBeTransferred(destination, blockType)) return nullptr;
    Pets::Pet* pet = _pet;
    SetPet(nullptr);
    return pet;
}

bool PetContainer::CanStore(ICarriableObject* object, std::string& blockType) {
    blockType.clear();
    if (_pet != nullptr) {
        blockType = "StationBusy";
        return false;
    }
    if (object != nullptr && object->AsPet() != nullptr) return true;
    blockType = "Generic";
    return false;
}

// Every change of _pet passes through here, so the connection and the event stay in step with it.
// Null empties the container.
void PetContainer::SetPet(Pets::Pet* pet) {
    Pets::Pet* previous = _pet;
    _pet = pet;
    // Stop listening to the old pet first; its later moves must not empty a container that holds
    // another one.
    _petMoved.Disconnect();
    if (pet != nullptr) {
        pet->SetContainer(this);
        // Connected after SetContainer, so this listener does not hear the pet's arrival here,
        // only later moves.
        _petMoved = pet->OnContainerChanged.Connect([this](IHasObject*, IHasObject* current) {
            if (current != static_cast<IHasObject*>(this) && _pet != nullptr) SetPet(nullptr);
        });
    }
    _onPetChanged.Emit(previous, pet);
}

Navigation::IGrounded* PetContainer::Waypoint() {
    if (_waypoint == nullptr) {
        std::vector<Navigation::IGrounded*> grounded;
        GetGameObject().GetComponents<Navigation::IGrounded>(grounded);
        for (auto* candidate : grounded) {
            // The container is itself an IGrounded, and choosing it would make GetSurface call
            // itself without end. A found waypoint is cached; a failed search is repeated on the
            // next call.
            if (candidate != this) {
                _waypoint = candidate;
                break;
            }
        }
    }
    return _waypoint;
}

Navigation::Surface* PetContainer::GetSurface() {
    auto* waypoint = Waypoint();
    return waypoint != nullptr ? waypoint->GetSurface() : nullptr;
}

Navigation::PositionInSurface PetContainer::GetPositionInSurface() {
    auto* waypoint = Waypoint();
    return waypoint != nullptr ? waypoint->GetPositionInSurface() : Navigation::PositionInSurface{};
}

}  // namespace Voredude::Gameplay::Stations
