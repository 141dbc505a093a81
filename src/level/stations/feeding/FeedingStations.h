#pragma once
// Dispensers of food items: a worker takes the next item and carries it to a pet; the item is
// priced at the station's current level when it is taken. Nothing is ever put back.
#include <deque>
#include <string>

#include "level/carrying/IObjectContainer.h"
#include "level/equipment/Item.h"
#include "level/stations/FeatureSwitches.h"
#include "level/stations/services/PetServiceStation.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationData.h"

namespace Voredude::Gameplay::Stations {

// What the two dispensers share: a queue of deactivated items at the attach point.
template <typename TItem>
class FoodDispenser : public Workstations::Workstation, public IObjectContainer, public IServiceStation {
public:
    // Designer fields.
    void SetServiceType(const Gameplay::ServiceType* serviceType) { _serviceType = serviceType; }
    void SetAttachPosition(engine::GameObject* attachPosition) { _attachPosition = attachPosition; }

    const Gameplay::ServiceType* ServiceType() const override { return _serviceType; }
    ICarriableObject* Object() override { return _items.empty() ? nullptr : _items.front(); }
    engine::GameObject* AttachPosition() override {
        return _attachPosition != nullptr ? _attachPosition : &GetGameObject();
    }
    size_t Count() const { return _items.size(); }

    // Hands out the next item at the current price; an emptied queue is refilled at once.
    ICarriableObject* Get(IHasObject* destination, std::string& blockType) override;
    bool CanStore(ICarriableObject*, std::string& blockType) override {
        blockType = "Generic";
        return false;
    }
    // Items are never put back: a call is a programming error.
    void Store(ICarriableObject* object) override;
    ICarriableObject* Remove(ICarriableObject* object) override;

protected:
    void SetupInternal(int level) override {
        (void)level;
        Refill();
    }
    virtual void Refill() = 0;
    virtual int Price() const = 0;
    // A deactivated item at the attach point, under the root of the station's object.
    void Enqueue(const std::string& name);

    std::deque<TItem*> _items;

private:
    const Gameplay::ServiceType* _serviceType = nullptr;
    engine::GameObject* _attachPosition = nullptr;
};

class BirdseedStation final : public FoodDispenser<Birdseed> {
public:
    static constexpr int QueueSize = 5;

    void SetMechanicReference(ModularMechanicReference mechanic) {
        _mechanic.SetReference(std::move(mechanic));
    }
    void SetMechanic(ModularMechanic* mechanic) { _mechanic.Set(mechanic); }
    const Workstations::BirdseedData* BirdseedStationData() const {
        return dynamic_cast<const Workstations::BirdseedData*>(Data());
    }
    // Usable only once its feature switch is on.
    bool IsInteractable() const override { return _mechanic.IsEnabled(); }

protected:
    void Refill() override;
    int Price() const override;

private:
    FeatureSwitch _mechanic;
};

class BiscuitStation final : public FoodDispenser<Biscuit> {
public:
    void SetBiscuitTemplate(std::string name) { _biscuitTemplate = std::move(name); }
    void SetPoolSize(int poolSize) { _poolSize = poolSize; }
    const Workstations::BiscuitData* BiscuitStationData() const {
        return dynamic_cast<const Workstations::BiscuitData*>(Data());
    }

protected:
    void Refill() override;
    int Price() const override;

private:
    std::string _biscuitTemplate = "Biscuit";
    int _poolSize = 5;
};

}  // namespace Voredude::Gameplay::Stations
