/*
 * Turns a worker's arrival at a target into an action by asking a list of handlers in turn. The
 * component builds the handlers from names, binds them to the worker and runs them until one
 * succeeds or blocks. Handlers look up what the target offers through FindOn, then start a task on
 * the worker, begin a pick-up, or move the carried object into a container or to a receiver. Setup
 * has to run after the handlers are added and before the first search, because the task and
 * pick-up handlers fail without a worker.
 */
#include "level/workers/WorkerInteractions.h"

#include "core/Entity.h"
#include "core/IHasStatusEffects.h"
#include "core/StatusEffectsComponent.h"
#include "engine/scene/GameObject.h"
#include "level/carrying/Carrier.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/carrying/IObjectContainer.h"
#include "level/equipment/IEquipmentProvider.h"
#include "level/equipment/IHasEquipments.h"
#include "level/equipment/IWantItem.h"
#include "level/equipment/Item.h"
#include "level/pets/effects/PatienceEffects.h"
#include "level/workers/IInteractable.h"
#include "level/workers/Worker.h"
#include "level/workstations/GameplayTask.h"
#include "level/workstations/IWorkstation.h"

namespace Voredude::Gameplay::Workers {

namespace {

// The part of the target's scene object that is a T: the target itself, else a component.
template <typename T, typename S>
T* FindOn(S* subject) {
    // Null in gives null out, so callers can pass a target on unchecked. The subject itself is
    // preferred to its components.
    if (subject == nullptr) return nullptr;
    if (auto* self = dynamic_cast<T*>(subject)) return self;
    if (auto* components = dynamic_cast<IHasComponents*>(subject)) return components->GetComponent<T>();
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(subject)) return behaviour->GetComponent<T>();
    return nullptr;
}

}  // namespace

WorkerInteractionResult WorkstationInteractionHandler::TryInteract(IInteractable* target) {
    auto* station = FindOn<Workstations::IWorkstation>(target);
    if (station == nullptr || _worker == nullptr) return WorkerInteractionResult::GenericFail();
    // The list is a member reused between visits; it is emptied so that tasks left from an earlier
    // station are not tried here.
    _taskList.clear();
    station->GetAvailableTasks(_taskList);
    for (auto* task : _taskList) {
        // The first task the worker accepts ends the loop: if it refuses the first of three and
        // takes the second, the third is not tried.
        if (_worker->TryExecuteTask(task)) return WorkerInteractionResult::CreateSuccess();
    }
    return WorkerInteractionResult::GenericFail();
}

WorkerInteractionResult EquipmentInteractionHandler::TryInteract(IInteractable* target) {
    auto* provider = FindOn<IEquipmentProvider>(target);
    if (provider == nullptr || _worker == nullptr) return WorkerInteractionResult::GenericFail();
    auto* carrier = _worker->GetComponent<IObjectCarrier>();
    // Full hands give a fail rather than a block, so a later handler still gets its turn at the
    // target.
    if (carrier != nullptr && carrier->IsCarryingObject()) return WorkerInteractionResult::GenericFail();
    // The request goes out before the provider's task is read, so the task tried below is the one
    // the provider offers after hearing it.
    provider->RequestEquipment(dynamic_cast<IHasEquipments*>(_worker));
    auto* task = provider->Task();
    if (task != nullptr && task->CanPerform() && _worker->TryExecuteTask(task))
        return WorkerInteractionResult::CreateSuccess();
    return WorkerInteractionResult::GenericFail();
}

WorkerInteractionResult PickupInteractionHandler::TryInteract(IInteractable* target) {
    std::string blockType;
    if (TryPickupItem(target, blockType)) return WorkerInteractionResult::CreateSuccess();
    return WorkerInteractionResult::CreateFail(blockType);
}

// A container is looked for before a loose object, so a target that is both is treated as a
// container. Success leaves blockType empty. Without a carrier or a worker the answer is a generic
// refusal.
bool PickupInteractionHandler::TryPickupItem(IInteractable* target, std::string& blockType) {
    if (_carrier != nullptr && _worker != nullptr) {
        if (auto* container = FindOn<IObjectContainer>(target))
            return PickUpFromContainer(*container, blockType);
        if (auto* object = FindOn<ICarriableObject>(target)) {
            // The first refusal ends the check. CanPickUp writes blockType whatever it decides, so
            // running it after a refused transfer would wipe out the transfer's reason.
            if (!object->CanBeTransferred(_carrier, blockType) || !CanPickUp(object, blockType)) return false;
            // Promised to this carrier for the bend-down: nobody else picks it up meanwhile,
            // and a pet gone by then is simply not picked up.
            if (auto* carrier = dynamic_cast<Gameplay::Carrier*>(_carrier)) {
                if (!carrier->BeginLoosePickUp(*object, blockType)) {
                    if (blockType.empty()) blockType = BlockTypes::Generic;
                    return false;
                }
            } else if (PendingPickUp::IsPromised(object)) {
                // Another kind of carrier makes no promise of its own here, but it respects one
                // already made for the object.
                blockType = BlockTypes::Generic;
                return false;
            }
            _worker->PickUp(object);
            blockType.clear();
            return true;
        }
    }
    blockType = BlockTypes::Generic;
    return false;
}

bool PickupInteractionHandler::PickUpFromContainer(IObjectContainer& container, std::string& blockType) {
    // An empty container passes this check, because CanPickUp accepts null; whether there is
    // anything to take is left to BeginPickUp or Get.
    if (!CanPickUp(container.Object(), blockType)) return false;
    ICarriableObject* object = nullptr;
    if (auto* carrier = dynamic_cast<Gameplay::Carrier*>(_carrier)) {
        // The carrier keeps the object promised to its container until the bend-down ends,
        // so a worker stopped meanwhile leaves it where it was.
        if (!carrier->BeginPickUp(container, blockType)) {
            if (blockType.empty()) blockType = BlockTypes::Generic;
            return false;
        }
        // Read back only after BeginPickUp has succeeded, since the pending object is the one that
        // call promised.
        object = carrier->PendingObject();
    } else {
        // Without a Carrier there is no promise to make: the container is asked for the object at
        // once, and null counts as a refusal.
        object = container.Get(_carrier, blockType);
        if (object == nullptr) {
            if (blockType.empty()) blockType = BlockTypes::Generic;
            return false;
        }
    }
    blockType.clear();
    _worker->PickUp(object);
    return true;
}

// Refuses an object that has the CheckedOut effect. One without status effects passes, and so does
// null. blockType is written either way: Generic on refusal, empty otherwise.
bool PickupInteractionHandler::CanPickUp(ICarriableObject* object, std::string& blockType) {
    auto* withEffects = FindOn<IHasStatusEffects>(object);
    if (withEffects != nullptr && withEffects->StatusEffects().HasEffect<StatusEffects::CheckedOut>()) {
        blockType = BlockTypes::Generic;
        return false;
    }
    blockType.clear();
    return true;
}

// Tries storing, then giving, then letting go. Empty hands only fail, so later handlers still run;
// once something is carried, the result is a success or a block, and the search ends here. An item
// nobody takes is released, while any other object stays with the carrier and the block reports
// the container's reason.
WorkerInteractionResult ReleaseInteractionHandler::TryInteract(IInteractable* target) {
    if (_carrier == nullptr || !_carrier->IsCarryingObject()) return WorkerInteractionResult::GenericFail();
    WorkerInteractionResult stored = TryStoreItem(target);
    if (stored.Succeeded) return stored;
    if (auto* item = dynamic_cast<Item*>(_carrier->Object())) {
        WorkerInteractionResult given = TryGiveItem(target, item);
        if (given.Succeeded) return given;
        _carrier->Release();
        return WorkerInteractionResult::CreateBlock(given.BlockType);
    }
    return WorkerInteractionResult::CreateBlock(stored.BlockType);
}

WorkerInteractionResult ReleaseInteractionHandler::TryStoreItem(IInteractable* target) {
    auto* container = FindOn<IObjectContainer>(target);
    if (container == nullptr) return WorkerInteractionResult::GenericFail();
    ICarriableObject* object = _carrier->Object();
    std::string blockType;
    // Both sides must agree, the container to store and the object to be moved. Nothing has
    // changed hands yet, so a refusal leaves the object with the carrier.
    if (!container->CanStore(object, blockType) || !object->CanBeTransferred(container, blockType))
        return WorkerInteractionResult::CreateFail(blockType.empty() ? BlockTypes::Generic : blockType);
    // Removed before it is stored, so the carrier and the container do not hold it at the same
    // time.
    _carrier->Remove(object);
    container->Store(object);
    return WorkerInteractionResult::CreateSuccess();
}

// Looks for a receiver in two steps: the target itself, then the object held in the target's
// container. An item can thus be given to an occupant by ordering the worker to the place that
// holds it.
WorkerInteractionResult ReleaseInteractionHandler::TryGiveItem(IInteractable* target, Item* item) {
    IWantItem* receiver = FindOn<IWantItem>(target);
    if (receiver == nullptr || !receiver->WantsItem(item)) {
        // A target that could receive items but does not want this one is forgotten here;
        // otherwise the null check below would take it for a willing receiver.
        receiver = nullptr;
        auto* container = FindOn<IObjectContainer>(target);
        if (container != nullptr && container->Object() != nullptr) {
            auto* held = FindOn<IWantItem>(container->Object());
            if (held != nullptr && held->WantsItem(item)) receiver = held;
        }
    }
    if (receiver == nullptr) return WorkerInteractionResult::GenericFail();
    _carrier->Remove(item);
    receiver->GiveItem(item);
    return WorkerInteractionResult::CreateSuccess();
}

// Stops at the first unknown name and keeps the handlers added before it: a valid name followed by
// a wrong one leaves one handler in the list. The carrier is looked up once and kept as a raw
// pointer, so it must already be on the scene object and outlive the handlers.
bool WorkerInteractionComponent::AddHandlers(const std::vector<std::string>& names, std::string& unknown) {
    auto* carrier = GetComponent<IObjectCarrier>();
    for (const auto& name : names) {
        if (name == "WorkstationInteractionHandler")
            AddHandler<WorkstationInteractionHandler>();
        else if (name == "EquipmentInteractionHandler")
            AddHandler<EquipmentInteractionHandler>();
        else if (name == "PickupInteractionHandler")
            AddHandler<PickupInteractionHandler>(carrier);
        else if (name == "ReleaseInteractionHandler")
            AddHandler<ReleaseInteractionHandler>(carrier);
        else {
            unknown = name;
            return false;
        }
    }
    return true;
}

// Binds only the handlers present now; one added later has no worker until Setup runs again.
void WorkerInteractionComponent::Setup(Worker& worker) {
    for (auto& handler : _interactionHandlers) handler->Setup(worker);
}

WorkerInteractionResult WorkerInteractionComponent::GetInteractionResult(IInteractable* target) {
    const WorkerInteractionResult generic = WorkerInteractionResult::GenericFail();
    WorkerInteractionResult remembered = generic;
    for (auto& handler : _interactionHandlers) {
        WorkerInteractionResult result = handler->TryInteract(target);
        if (result.Succeeded || result.Blocked) return result;
        // A generic fail never replaces a specific reason: generic, then "X", then generic returns
        // "X". A later block or success still wins over it, because it returns at once.
        if (result != generic) remembered = result;
    }
    return remembered;
}

}  // namespace Voredude::Gameplay::Workers
