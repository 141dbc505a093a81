#pragma once
// A worker's queue of orders: bounded in total and per target, renumbered as orders leave so
// the badges above targets stay true, and dropping orders whose target stopped accepting.
#include <memory>
#include <vector>

#include "engine/core/Signal.h"

namespace Voredude::Gameplay {
class IInteractable;
}

namespace Voredude::Gameplay::Workers {

class WorkerData;

class WorkerOrder {
public:
    engine::Signal<int> OnIndexChanged;

    WorkerOrder() = default;
    WorkerOrder(IInteractable* target, unsigned char index) : _target(target), _index(index) {}
    // Sets both without raising anything.
    void Setup(IInteractable* target, int index) {
        _target = target;
        _index = index;
    }
    IInteractable* Target() const { return _target; }
    int Index() const { return _index; }
    void SetIndex(int index) {
        _index = index;
        OnIndexChanged.Emit(index);
    }

private:
    IInteractable* _target = nullptr;
    int _index = 0;
};

class WorkerOrders {
public:
    using OrderList = std::vector<std::shared_ptr<WorkerOrder>>;
    engine::Signal<const OrderList&> OnOrdersChanged;

    explicit WorkerOrders(const WorkerData& data) : _data(data) {}

    const OrderList& Orders() const { return _orders; }
    int Count() const { return static_cast<int>(_orders.size()); }
    bool HasOrders() const { return !_orders.empty(); }

    bool CanAddOrder(IInteractable* target) const;
    void Add(IInteractable* target);
    void RemoveOrder(WorkerOrder* order);
    void RemoveLastOrder();
    void Clear();
    // The first order after dropping those whose target is no longer interactable.
    WorkerOrder* GetFirstOrder();
    void RefreshOrders();
    int CountSimultaneousOrders(IInteractable* target) const;

private:
    // Orders are shared so that a removed order a state still points at stays valid.
    OrderList _orders;
    std::vector<std::shared_ptr<WorkerOrder>> _ordersPool;
    const WorkerData& _data;
};

}  // namespace Voredude::Gameplay::Workers
