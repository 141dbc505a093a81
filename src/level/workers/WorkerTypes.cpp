/*
 * Ties the strings that worker data uses to C++ types, so that a state, task or interactable kind
 * can be picked by name at run time. States and tasks go into the global type registry,
 * interactable kinds into the table of InteractableType, and the asset type of WorkerData is
 * registered after them. A constant at the end triggers this during static initialisation, and a
 * direct call shares that same single registration.
 */
#include "level/workers/WorkerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IPetContainer.h"
#include "level/equipment/IEquipmentProvider.h"
#include "level/pets/Pet.h"
#include "level/workers/IInteractable.h"
#include "level/workers/WorkerData.h"
#include "level/workers/WorkerStates.h"
#include "level/workstations/CleanableBase.h"
#include "level/workstations/DeskTasks.h"
#include "level/workstations/IWorkstation.h"
#include "level/workstations/PetTasks.h"
#include "level/workstations/StationInterfaces.h"

namespace Voredude::Gameplay::Workers {

// The work sits in the initialiser of a local static, so the first call runs it and later calls
// skip it; the language makes concurrent first callers wait. If it threw, the static would stay
// unset and the next call would start again from the first name.
void RegisterWorkerTypes() {
    static const bool registered = [] {
        auto& registry = engine::TypeRegistry::Global();
        // Each state is registered with its base and its constructor argument, so a new state
        // class needs a constructor taking Worker& as well as a line here.
        registry.Register<Idle, WorkerState, Worker&>("Idle");
        registry.Register<ExecutingOrder, WorkerState, Worker&>("ExecutingOrder");
        registry.Register<CourierExecutingOrder, WorkerState, Worker&>("CourierExecutingOrder");
        registry.Register<PickingUp, WorkerState, Worker&>("PickingUp");
        registry.Register<PerformingTask, WorkerState, Worker&>("PerformingTask");
        registry.Register<ReceptionistPerformingTask, WorkerState, Worker&>("ReceptionistPerformingTask");
        registry.Register<Celebrating, WorkerState, Worker&>("Celebrating");
        registry.Register<Upset, WorkerState, Worker&>("Upset");
        registry.Register<Confused, WorkerState, Worker&>("Confused");
        registry.Register<Waving, WorkerState, Worker&>("Waving");

        using namespace Workstations;
        // Tasks are registered without a base or constructor arguments; a CheckInTask, for one, is
        // constructed with its station, drop-off and storage, which belong to a live level.
        registry.Register<CheckInTask>("CheckInTask");
        registry.Register<CheckOutTask>("CheckOutTask");
        registry.Register<ShopTask>("ShopTask");
        registry.Register<EquippingTask>("EquippingTask");
        registry.Register<GroomingTask>("GroomingTask");
        registry.Register<ShowerTask>("ShowerTask");
        registry.Register<EmbellishTask>("EmbellishTask");
        registry.Register<TreatingTask>("TreatingTask");
        registry.Register<SurgeryTask>("SurgeryTask");
        registry.Register<RecuperationTask>("RecuperationTask");
        registry.Register<CleaningTask>("CleaningTask");
        registry.Register<EstheticsCleaningTask>("EstheticsCleaningTask");
        registry.Register<GroomingCleaningTask>("GroomingCleaningTask");
        registry.Register<ShowerCleaningTask>("ShowerCleaningTask");
        registry.Register<SterilizingTask>("SterilizingTask");

        InteractableType::Register<IWorkstation>("IWorkstation");
        // The desks and the shop counter, which the receptionist serves and nothing else.
        InteractableType::Register<Workstations::ICheckInStation>("ICheckInStation");
        InteractableType::Register<Workstations::ICheckOutStation>("ICheckOutStation");
        InteractableType::Register<Workstations::IShopStation>("IShopStation");
        InteractableType::Register<IEquipmentProvider>("IEquipmentProvider");
        InteractableType::Register<IObjectContainer>("IObjectContainer");
        InteractableType::Register<::Voredude::Gameplay::IPetContainer>("IPetContainer");
        InteractableType::Register<ICarriableObject>("ICarriableObject");
        InteractableType::Register<::Voredude::Gameplay::Pets::Pet>("Pet");
        WorkerData::RegisterAssetType();
        return true;
    }();
    (void)registered;
}

}  // namespace Voredude::Gameplay::Workers

namespace {
// Worker data files load from any bundle once this library is linked.
[[maybe_unused]] const bool kRegistered = [] {
    // An exception that escaped here would end the program, since nothing can catch it during
    // static initialisation.
    Voredude::Gameplay::Workers::RegisterWorkerTypes();
    return true;
}();
}  // namespace
