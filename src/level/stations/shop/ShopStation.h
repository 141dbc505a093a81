#pragma once
// The shop counter: clients queue, a worker serves the first with the shop task, every sale
// uses up one unit of stock, and an empty shop waits for a worker to resupply it.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Signal.h"
#include "level/stations/queues/IHasQueue.h"
#include "level/stations/queues/PetShopQueue.h"
#include "level/workstations/DeskTasks.h"
#include "level/workstations/IHasTasks.h"
#include "level/workstations/StationInterfaces.h"
#include "level/workstations/Workstation.h"
#include "level/workstations/WorkstationData.h"

namespace Voredude::StatusEffects {
class StatusEffect;
}

namespace Voredude::Gameplay::Workstations {
class ICleanable;
}

namespace Voredude::Gameplay::Stations {

// A client buying at the counter.
class ICanShop {
public:
    virtual ~ICanShop() = default;
    virtual void HandleShoppingStarted() = 0;
    virtual void HandleShoppingFinished(int cost) = 0;
};

class ShopStation final : public Workstations::Workstation,
                          public Workstations::IHasTasks,
                          public Workstations::IShopStation,
                          public IHasQueue {
public:
    engine::Signal<int> OnStockChanged;

    // Designer field: the line at the counter.
    void SetQueue(PetShopQueue* queue) { _queue = queue; }

    void GetAllTasks(std::vector<Workstations::GameplayTask*>& tasks) override;
    bool HasClient() const override { return _client != nullptr; }
    // The cleanable's dirt is the empty shelf.
    bool IsEmpty() const override;
    // The client is served next.
    void Request(ICanShop* client);
    PetShopQueue* Queue() const override { return _queue; }
    void Join(ICanQueue* member) override;
    void Leave(ICanQueue* member) override;

    int Stock() const { return _stock; }
    const Workstations::ShopData* ShopData() const {
        return dynamic_cast<const Workstations::ShopData*>(Data());
    }
    Workstations::ShopTask* Task() const { return _shopTask.get(); }

    void Stop() override;
    void Dispose() override;
    void UpdateLevel(int level) override;

protected:
    void SetupInternal(int level) override;

private:
    void SetStock(int stock);
    int FullStock() const;
    void HandleJoined(ICanQueue* member);
    void HandleLeft(ICanQueue* member);

    PetShopQueue* _queue = nullptr;
    std::unique_ptr<Workstations::ShopTask> _shopTask;
    ICanShop* _client = nullptr;
    ICanQueue* _servedMember = nullptr;  // the line's member _client shops for
    Workstations::ICleanable* _cleanable = nullptr;
    int _stock = 0;
    // The patience setter this shop gave each queueing member; only that one is taken off.
    std::map<ICanQueue*, Voredude::StatusEffects::StatusEffect*> _patienceSetters;
    std::vector<engine::ScopedConnection> _connections;
};

}  // namespace Voredude::Gameplay::Stations
