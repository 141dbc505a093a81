/*
 * Lets a pet be lifted when some station container could take it or, failing that, when the pet
 * needs no more services. The container pointers are gathered once in the constructor, so the
 * stations must outlive the validator and later ones are not seen, while occupancy is read afresh
 * on each call.
 */
#include "level/workers/CourierActionValidator.h"

#include <string>

#include "core/Entity.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IPetContainer.h"
#include "level/pets/Pet.h"
#include "level/rules/pets/services/IServiceable.h"
#include "level/workstations/IWorkstation.h"

namespace Voredude::Gameplay::Workers {

namespace {
template <typename T, typename S>
T* FindOn(S* subject) {
    if (auto* self = dynamic_cast<T*>(subject)) return self;
    if (auto* components = dynamic_cast<IHasComponents*>(subject)) return components->GetComponent<T>();
    return nullptr;
}
}  // namespace

CourierActionValidator::CourierActionValidator(const std::vector<Workstations::IWorkstation*>& workstations) {
    for (auto* station : workstations) {
        if (auto* container = FindOn<IPetContainer>(station)) _allContainers.push_back(container);
    }
}

// A container that is not an IObjectContainer only has to be empty. A null pet skips the storage
// check and passes even when every container is full.
bool CourierActionValidator::CanPickUp(Pets::Pet* pet) {
    _availableContainers.clear();
    for (auto* container : _allContainers) {
        if (container->HasPet()) continue;
        auto* objects = dynamic_cast<IObjectContainer*>(container);
        std::string blockType;
        if (objects != nullptr && pet != nullptr && !objects->CanStore(pet, blockType)) continue;
        _availableContainers.push_back(container);
    }
    if (!_availableContainers.empty()) return true;
    auto* serviceable = pet ? pet->GetComponent<Pets::IServiceable>() : nullptr;
    return serviceable == nullptr || !serviceable->NeedsAnyServices();
}

}  // namespace Voredude::Gameplay::Workers
