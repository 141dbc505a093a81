#pragma once
// What a worker does on arriving at its target, decided by the interaction handlers on its
// scene object, tried in the designer's order. A success or a block ends the search; a fail
// with a specific reason is remembered, a later one replacing an earlier one.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "level/workers/WorkerInteractionResult.h"

namespace Voredude::Gameplay {
class IInteractable;
class ICarriableObject;
class IObjectCarrier;
class IObjectContainer;
class Item;
}  // namespace Voredude::Gameplay
namespace Voredude::Gameplay::Workstations {
class GameplayTask;
}

namespace Voredude::Gameplay::Workers {

class Worker;

class WorkerInteractionHandler {
public:
    virtual ~WorkerInteractionHandler() = default;
    void Setup(Worker& worker) { _worker = &worker; }
    Worker* GetWorker() const { return _worker; }
    virtual WorkerInteractionResult TryInteract(IInteractable* target) = 0;

protected:
    Worker* _worker = nullptr;
};

class WorkstationInteractionHandler : public WorkerInteractionHandler {
public:
    WorkerInteractionResult TryInteract(IInteractable* target) override;

protected:
    std::vector<Workstations::GameplayTask*> _taskList;
};

class EquipmentInteractionHandler : public WorkstationInteractionHandler {
public:
    WorkerInteractionResult TryInteract(IInteractable* target) override;
};

class PickupInteractionHandler : public WorkerInteractionHandler {
public:
    explicit PickupInteractionHandler(IObjectCarrier* carrier) : _carrier(carrier) {}
    WorkerInteractionResult TryInteract(IInteractable* target) override;
    bool TryPickupItem(IInteractable* target, std::string& blockType);
    static bool CanPickUp(ICarriableObject* object, std::string& blockType);

private:
    bool PickUpFromContainer(IObjectContainer& container, std::string& blockType);
    IObjectCarrier* _carrier;
};

class ReleaseInteractionHandler : public WorkerInteractionHandler {
public:
    explicit ReleaseInteractionHandler(IObjectCarrier* carrier) : _carrier(carrier) {}
    IObjectCarrier* Carrier() const { return _carrier; }
    WorkerInteractionResult TryInteract(IInteractable* target) override;
    virtual WorkerInteractionResult TryStoreItem(IInteractable* target);

private:
    WorkerInteractionResult TryGiveItem(IInteractable* target, Item* item);
    IObjectCarrier* _carrier;
};

class WorkerInteractionComponent : public engine::Behaviour {
public:
    // Appends a handler; the list order is the order they are tried in.
    template <typename T, typename... Args>
    T* AddHandler(Args&&... args) {
        auto handler = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = handler.get();
        _interactionHandlers.push_back(std::move(handler));
        return raw;
    }
    // Builds the list from handler names ("WorkstationInteractionHandler", ...); both
    // carrying handlers use the scene object's carrier. False, with the unknown name, when a
    // name is not a handler.
    bool AddHandlers(const std::vector<std::string>& names, std::string& unknown);

    void Setup(Worker& worker);
    WorkerInteractionResult GetInteractionResult(IInteractable* target);
    const std::vector<std::unique_ptr<WorkerInteractionHandler>>& Handlers() const {
        return _interactionHandlers;
    }

private:
    std::vector<std::unique_ptr<WorkerInteractionHandler>> _interactionHandlers;
};

}  // namespace Voredude::Gameplay::Workers
