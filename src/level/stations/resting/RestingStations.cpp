/*
 * Decides which pets and carried containers the resting places accept, and changes a pet's status
 * effects as it arrives or leaves. A cushion's slot group activates a number of slots read from
 * the cushion data, then links them as neighbours, so that a request made to one slot can be met
 * by another. Each slot listens to its own object changes and adds or removes effects there, which
 * the terrarium slot overrides with its own pair. The play pen instead reacts to its container
 * group, marking an added pet as checked out and dispatching an event for it. Its slots refuse
 * pets that still need services. Setup must run before these reactions happen, and Dispose cuts
 * them again.
 */
#include "level/stations/resting/RestingStations.h"

#include <algorithm>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Log.h"
#include "level/carrying/ICarriablePetContainer.h"
#include "level/carrying/InvalidObjectStoredException.h"
#include "level/pets/Pet.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/pets/effects/Shrunk.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/events/UpgradeEvents.h"
#include "level/rules/pets/PetPatience.h"

namespace Voredude::Gameplay::Stations {

namespace {

Pets::Pet* PetOf(ICarriableObject* object) {
    return object != nullptr ? object->AsPet() : nullptr;
}

// A null type matches nothing, and neither does an empty list: a slot with no allowed types takes
// no pets, rather than all of them.
bool HasType(const std::vector<const Pets::PetType*>& types, const Pets::PetType* type) {
    return type != nullptr && std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// ---- cushion slots ----

bool GenericPetCushionSlot::Allows(const Pets::PetType* type) const {
    return HasType(_allowedPets, type);
}

// Before Setup there is no parent, so the slot answers with its own object.
engine::GameObject& GenericPetCushionSlot::Transform() {
    return _parent != nullptr ? _parent->GetGameObject() : GetGameObject();
}

// Neighbours are kept nearest first because CanStore, Store and Get all take the first one that
// fits. The slot drops itself and null entries from the list, so the whole active list can be
// passed in.
void GenericPetCushionSlot::Setup(GenericPetCushion* parent,
                                  const std::vector<GenericPetCushionSlot*>& neighbours) {
    _parent = parent;
    _neighbours.clear();
    for (auto* slot : neighbours) {
        if (slot != nullptr && slot != this) _neighbours.push_back(slot);
    }
    const engine::Vector3 here = GetGameObject().Position();
    // Squared distances give the same order as real ones without a square root. For a slot at x =
    // 1 with others at 0 and 3, the values are 1 and 4, so the slot at 0 comes first. The stable
    // sort keeps equally distant slots in the order they were passed.
    std::stable_sort(_neighbours.begin(), _neighbours.end(),
                     [&](GenericPetCushionSlot* a, GenericPetCushionSlot* b) {
                         return (a->GetGameObject().Position() - here).SqrMagnitude() <
                                (b->GetGameObject().Position() - here).SqrMagnitude();
                     });
    // The handler is virtual, so this one connection also serves TerrariumSlot's override.
    _objectChanged = OnObjectChanged().Connect([this](ICarriableObject* previous, ICarriableObject* current) {
        HandleObjectChanged(previous, current);
    });
}

// Cuts the connections only. The _inCushion effect is kept, so a pet that rests here while the
// group is set up again still has it, and the slot can still remove that same instance when the
// pet leaves.
void GenericPetCushionSlot::Dispose() {
    _objectChanged.Disconnect();
    _patienceFilled.Disconnect();
}

// The type rule applies to pets only; any other object, null included, goes straight to the base
// rule. No neighbour is consulted, which lets neighbours ask each other without recursing.
bool GenericPetCushionSlot::CanStoreOnlyInSelf(ICarriableObject* object, std::string& blockType) {
    Pets::Pet* pet = PetOf(object);
    if (pet != nullptr && !Allows(pet->Type())) {
        blockType = "Generic";
        return false;
    }
    return ContainerSlot::CanStore(object, blockType);
}

// Answers for the whole row: true means that this slot or some neighbour can take the pet, not
// that this slot is free. Unlike CanStoreOnlyInSelf it refuses anything that is not a pet.
bool GenericPetCushionSlot::CanStore(ICarriableObject* object, std::string& blockType) {
    Pets::Pet* pet = PetOf(object);
    if (pet == nullptr || !Allows(pet->Type())) {
        blockType = "Generic";
        return false;
    }
    if (CanStoreOnlyInSelf(object, blockType)) return true;
    for (auto* neighbour : _neighbours) {
        if (neighbour->CanStoreOnlyInSelf(object, blockType)) return true;
    }
    // Replaces whatever reason the last neighbour gave, so the caller sees one reason for the
    // whole row.
    blockType = "Generic";
    return false;
}

// Follows the same order as CanStore, so a pet accepted there finds the same slot here as long as
// nothing changed in between. If no slot takes the object it throws, so callers should ask
// CanStore first.
void GenericPetCushionSlot::Store(ICarriableObject* object) {
    // The neighbours take the pet only by their own type rule as well.
    std::string blockType;
    if (CanStoreOnlyInSelf(object, blockType)) {
        ContainerSlot::Store(object);
        return;
    }
    for (auto* neighbour : _neighbours) {
        if (neighbour->CanStoreOnlyInSelf(object, blockType)) {
            // The qualified call stores in exactly this neighbour. A virtual call would start that
            // slot's own search through its neighbours.
            neighbour->ContainerSlot::Store(object);
            return;
        }
    }
    throw InvalidObjectStoredException(this, object);
}

// Hands out this slot's object if it has one, otherwise the nearest neighbour's. A neighbour whose
// base Get returns null is passed over and the search goes on.
ICarriableObject* GenericPetCushionSlot::Get(IHasObject* destination, std::string& blockType) {
    if (HasObject()) return ContainerSlot::Get(destination, blockType);
    for (auto* neighbour : _neighbours) {
        if (!neighbour->HasObject()) continue;
        if (ICarriableObject* object = neighbour->ContainerSlot::Get(destination, blockType)) return object;
    }
    blockType = "Generic";
    return nullptr;
}

// The departing pet is handled before the arriving one because both share _inCushion: the old
// instance must come off its pet before the member is overwritten.
void GenericPetCushionSlot::HandleObjectChanged(ICarriableObject* previous, ICarriableObject* current) {
    if (Pets::Pet* pet = PetOf(previous)) {
        if (_inCushion) pet->RemoveStatusEffect(_inCushion.get());
        _inCushion.reset();
        _patienceFilled.Disconnect();
    }
    if (Pets::Pet* pet = PetOf(current)) {
        const auto* data = _parent != nullptr ? _parent->CushionData() : nullptr;
        // The slot keeps a share of the effect so that it can later remove this very instance.
        // Without cushion data the multiplier is 1.
        _inCushion = std::make_shared<StatusEffects::InCushion>(
            data != nullptr ? data->PatienceDecayMultiplier() : 1.f);
        pet->AddStatusEffect(_inCushion);
        if (pet->Patience() != nullptr)
            _patienceFilled =
                pet->Patience()->OnPatienceFilled().Connect([this] { OnPetPatienceFilled.Emit(); });
    }
}

// ---- cushion slot group ----

void GenericPetCushionSlotGroup::Setup(GenericPetCushion* cushion) {
    // Without a cushion or its data the count is 0 and every slot is switched off. A negative
    // count is raised to 0 first, since converting -1 to size_t would give a huge number and
    // activate all slots.
    const auto* data = cushion != nullptr ? cushion->CushionData() : nullptr;
    const size_t active =
        data != nullptr ? static_cast<size_t>(std::max(0, data->GetSlots(cushion->Type()))) : 0;
    // Slots from the previous setup are disconnected first, including those that may no longer be
    // active this time.
    for (auto* slot : _activeSlots) slot->Dispose();
    _activeSlots.clear();
    const auto& slots = Slots();
    // The count applies to positions in the list. With 3 active out of 5, positions 0 to 2 are
    // switched on and 3 and 4 off; a null entry at position 1 still uses up its place, leaving two
    // usable slots.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == nullptr) continue;
        slots[i]->GetGameObject().SetActive(i < active);
        if (i < active) {
            if (auto* cushionSlot = dynamic_cast<GenericPetCushionSlot*>(slots[i]))
                _activeSlots.push_back(cushionSlot);
        }
    }
    // Needs a second pass, because each slot copies its neighbours from the list and must see it
    // complete.
    for (auto* slot : _activeSlots) slot->Setup(cushion, _activeSlots);
    // Collects the types of all active slots, each listed once, in order of first appearance.
    // Types that only inactive slots take are left out.
    _allowedPets.clear();
    for (auto* slot : _activeSlots) {
        for (const auto* type : slot->AllowedPets()) {
            if (!HasType(_allowedPets, type)) _allowedPets.push_back(type);
        }
    }
}

void GenericPetCushionSlotGroup::DisposeCushionSlots() {
    for (auto* slot : _activeSlots) slot->Dispose();
}

// ---- cushion ----

const Workstations::CushionData* GenericPetCushion::CushionData() const {
    return dynamic_cast<const Workstations::CushionData*>(Data());
}

void GenericPetCushion::SetupInternal(int level) {
    Workstation::SetupInternal(level);
    _petCushionSlotGroup = GetComponent<GenericPetCushionSlotGroup>();
    // Returns before the listener is added, so _listening stays false and Dispose has no listener
    // to remove.
    if (_petCushionSlotGroup == nullptr) {
        engine::Log::Error("Cushion '" + GetGameObject().Name() + "' has no slot group; it takes no pets");
        return;
    }
    _petCushionSlotGroup->Setup(this);
    _allowedPetTypes = _petCushionSlotGroup->AllowedPets();
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
        events->AddEventListener<Events::UpgradeClaimedEvent>(this, &GenericPetCushion::HandleUpgradeClaimed);
        _listening = true;
    }
}

// Runs for any claimed upgrade without looking at which one; the group's Setup reads the slot
// count again.
void GenericPetCushion::HandleUpgradeClaimed(Events::UpgradeClaimedEvent*) {
    if (_petCushionSlotGroup != nullptr) _petCushionSlotGroup->Setup(this);
}

// Tells whether some active slot is neither filled nor reserved. It does not consider pet types,
// so a free slot may still refuse a given pet.
bool GenericPetCushion::HasAvailableSlot() const {
    if (_petCushionSlotGroup == nullptr) return false;
    for (auto* slot : _petCushionSlotGroup->ActiveSlots()) {
        if (!slot->HasObject() && !slot->HasReservation()) return true;
    }
    return false;
}

// Takes the first fitting slot in the designer's order, not the nearest. The self-only test
// matters here: the caller gets the slot that can hold the pet itself, not one that would pass it
// on to a neighbour.
IReservable* GenericPetCushion::GetContainerForDropOff(ICarriableObject* storedObject) {
    if (_petCushionSlotGroup == nullptr) return nullptr;
    std::string blockType;
    for (auto* slot : _petCushionSlotGroup->ActiveSlots()) {
        if (slot->CanStoreOnlyInSelf(storedObject, blockType)) return slot;
    }
    return nullptr;
}

bool GenericPetCushion::IsPetTypeAllowed(const Pets::PetType* petType) const {
    return HasType(_allowedPetTypes, petType);
}

void GenericPetCushion::Dispose() {
    Workstation::Dispose();
    if (_petCushionSlotGroup != nullptr) _petCushionSlotGroup->DisposeCushionSlots();
    if (_listening) {
        if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
            events->RemoveEventListener<Events::UpgradeClaimedEvent>(
                this, &GenericPetCushion::HandleUpgradeClaimed);
        _listening = false;
    }
}

// ---- terrarium ----

Terrarium* TerrariumSlot::Parent() const {
    // Null when the slot sits in a plain cushion or is not set up yet; HandleObjectChanged then
    // falls back to neutral values of 1.
    return dynamic_cast<Terrarium*>(_parent);
}

// Does not call the base handler, so a pet here gets InTerrarium and Shrunk in place of InCushion.
// Both are removed from the old pet before new ones are made for the next.
void TerrariumSlot::HandleObjectChanged(ICarriableObject* previous, ICarriableObject* current) {
    if (Pets::Pet* pet = PetOf(previous)) {
        if (_inTerrarium) pet->RemoveStatusEffect(_inTerrarium.get());
        if (_shrunk) pet->RemoveStatusEffect(_shrunk.get());
        _inTerrarium.reset();
        _shrunk.reset();
    }
    Terrarium* terrarium = Parent();
    if (Pets::Pet* pet = PetOf(current)) {
        const auto* data = terrarium != nullptr ? terrarium->TerrariumData() : nullptr;
        _inTerrarium = std::make_shared<Voredude::StatusEffects::InTerrarium>(
            data != nullptr ? data->PatienceDecayMultiplier() : 1.f);
        pet->AddStatusEffect(_inTerrarium);
        _shrunk = std::make_shared<Voredude::StatusEffects::Shrunk>(
            terrarium != nullptr ? terrarium->PetShrinkPercentage() : 1.f);
        pet->AddStatusEffect(_shrunk);
    }
    // Raised for arrivals and departures alike, once the effects are up to date.
    if (terrarium != nullptr) terrarium->RaiseInteraction();
}

// ---- play pen ----

void PlayPen::SetupInternal(int level) {
    Workstation::SetupInternal(level);
    _container = GetComponent<ObjectContainerGroup>();
    if (_container == nullptr) {
        engine::Log::Error("Play pen '" + GetGameObject().Name() + "' has no container group");
        return;
    }
    _added = _container->OnAdded.Connect([this](Pets::Pet* pet) { HandlePetAdded(pet); });
    _removed = _container->OnRemoved.Connect([this](Pets::Pet*) { OnInteract.Emit(); });
}

// The effect is added before the event goes out, so listeners already find the pet checked out.
// OnInteract fires even for a null pet.
void PlayPen::HandlePetAdded(Pets::Pet* pet) {
    if (pet != nullptr) {
        pet->AddStatusEffect(std::make_shared<StatusEffects::CheckedOut>());
        if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>())
            events->DispatchEvent(Events::PetReadyToLeaveEvent(pet));
    }
    OnInteract.Emit();
}

void PlayPen::Dispose() {
    Workstation::Dispose();
    _added.Disconnect();
    _removed.Disconnect();
}

// Accepts two things: a pet whose own container already stands here, or a container whose pet has
// an allowed type while the slot is empty. A container without a pet is refused. "PetNotReady" is
// given only once the pet is matched to its container, so a wrong pet gets "Generic" even if it
// still needs services.
bool PlayPenContainerSlot::CanStore(ICarriableObject* object, std::string& blockType) {
    blockType.clear();
    if (Pets::Pet* pet = PetOf(object)) {
        auto* held = dynamic_cast<ICarriablePetContainer*>(Object());
        if (held == nullptr || held->GetPet() != pet) {
            blockType = "Generic";
            return false;
        }
        if (pet->NeedsAnyServices()) {
            blockType = "PetNotReady";
            return false;
        }
        return true;
    }
    if (auto* container = dynamic_cast<ICarriablePetContainer*>(object)) {
        Pets::Pet* pet = container->GetPet();
        if (!HasObject() && pet != nullptr && HasType(_allowedPets, pet->Type())) return true;
    }
    blockType = "Generic";
    return false;
}

// A pet goes into the container standing here, and the slot's own object stays that container. The
// match between pet and container is not checked again, so CanStore must have accepted the pet.
void PlayPenContainerSlot::Store(ICarriableObject* object) {
    if (Pets::Pet* pet = PetOf(object)) {
        if (auto* held = dynamic_cast<ICarriablePetContainer*>(Object())) {
            held->StorePet(pet);
            return;
        }
    }
    ContainerSlot::Store(object);
}

bool PlayPenContainerSlot::Contains(ICarriableObject* object) {
    if (object == nullptr) return false;
    if (object == Object()) return true;
    auto* held = dynamic_cast<ICarriablePetContainer*>(Object());
    return held != nullptr && PetOf(object) != nullptr && held->GetPet() == PetOf(object);
}

// Asking for the pet or for its container has the same result: the container is taken out and
// returned. The object above is moved down only afterwards, when this slot has room for it.
ICarriableObject* PlayPenContainerSlot::Remove(ICarriableObject* object) {
    if (!Contains(object)) {
        engine::Log::Error("Slot does not contain the requested object.");
        return nullptr;
    }
    ICarriableObject* removed = ContainerSlot::Remove(Object());
    if (_aboveContainerSlot != nullptr && _aboveContainerSlot->HasObject())
        _aboveContainerSlot->TransferObject(*this);
    return removed;
}

// The base rule comes first and its reason is kept. The type is tested before the services, so
// "PetNotReady" means that this pet would be welcome later.
bool PlayPenPetSlot::CanStore(ICarriableObject* object, std::string& blockType) {
    if (!ContainerSlot::CanStore(object, blockType)) return false;
    Pets::Pet* pet = PetOf(object);
    if (pet == nullptr || !HasType(_allowedPets, pet->Type())) {
        blockType = "Generic";
        return false;
    }
    if (pet->NeedsAnyServices()) {
        blockType = "PetNotReady";
        return false;
    }
    return true;
}

void PlayPenPetSlot::Store(ICarriableObject* object) {
    ContainerSlot::Store(object);
    // Set after the base has stored the pet, so nothing the base does to the transform can replace
    // this rotation.
    if (_flipPet && object != nullptr) object->transform().SetRotation(-180.f);
}

// Turns the object the base hands back rather than the one asked for, so a removal that yields
// null changes no rotation.
ICarriableObject* PlayPenPetSlot::Remove(ICarriableObject* object) {
    ICarriableObject* removed = ContainerSlot::Remove(object);
    if (_flipPet && removed != nullptr) removed->transform().SetRotation(180.f);
    return removed;
}

}  // namespace Voredude::Gameplay::Stations
