#pragma once
// The worker the player's taps send: carries pets and items, wears equipment, gets the speed
// booster and steps aside towards the middle of the shop after a delivery.
#include "level/equipment/IHasEquipments.h"
#include "level/workers/Worker.h"

namespace Voredude::Gameplay {
class Carrier;
class EquipmentComponent;
}  // namespace Voredude::Gameplay

namespace Voredude::Boosters::Events {
class CourierSpeedBoosterEvent;
}

namespace Voredude::Gameplay::Workers {

class Courier : public Worker, public IHasEquipments {
public:
    engine::Signal<bool> OnSpeedBoosterActive;
    engine::Signal<bool> OnCanReleaseChanged;
    engine::Signal<> OnInteractionFailed;

    ~Courier() override;
    void Setup() override;
    void Dispose() override;
    void Stop() override;
    void HandleLevelEnded(bool won) override;
    void MoveOffset() override;
    WorkerInteractionResult TryInteract(IInteractable* target) override;

    EquipmentComponent& GetEquipmentComponent() override { return *_equipmentComponent; }
    EquipmentComponent* GetEquipment() const { return _equipmentComponent; }
    Carrier* GetCarrier() const { return _carrier; }
    ICarriableObject* CarriedObject() const;
    // The carrier's own event (previous, current).
    engine::Signal<ICarriableObject*, ICarriableObject*>& OnCarriedObjectChanged();
    bool IsCarryingItem() const;
    bool CanRelease() const { return _canRelease; }
    // The carrier lets its load go, then the courier stops.
    void ReleaseItem();

private:
    void HandleSpeedBooster(Boosters::Events::CourierSpeedBoosterEvent* event);
    void HandleSurfaceChanged(Navigation::Surface* previous, Navigation::Surface* current);

    EquipmentComponent* _equipmentComponent = nullptr;
    Carrier* _carrier = nullptr;
    std::vector<std::shared_ptr<StatusEffect>> _speedBonuses;
    bool _canRelease = true;
    engine::ScopedConnection _surfaceChanged;
};

class Receptionist : public Worker {
public:
    engine::Signal<bool> OnSpeedBoosterActive;

    ~Receptionist() override;
    void Setup() override;
    void Dispose() override;
    void HandleLevelEnded(bool won) override;
    void MoveOffset() override;
    WorkerInteractionResult TryInteract(IInteractable* target) override;

private:
    void HandleSpeedBooster(Boosters::Events::CourierSpeedBoosterEvent* event);
    std::vector<std::shared_ptr<StatusEffect>> _speedBonuses;
};

}  // namespace Voredude::Gameplay::Workers
